# The browser page: the engine compiled to WebAssembly with Debian's emscripten, and one
# self-contained HTML file made from it (build/web/shroudscript.html). Run from the top folder:
#   make -f web/web.mk
# The top Makefile's `web` and `test-web` targets call this.
WEB_OUT ?= build/web
EMXX ?= em++
# Debian's emscripten finds its JavaScript modules (acorn) only on Debian's module path.
export NODE_PATH := /usr/share/nodejs
# Debian ships emscripten's system libraries prebuilt (its cache is frozen): nothing is
# compiled or downloaded for them.

# Every engine source but the native platform operations (engine/native/), which web/engine/
# replaces.
ENGINE_SOURCES := $(sort $(wildcard engine/*.cpp))
WEB_SOURCES := $(sort $(wildcard web/engine/*.cpp))
OBJECTS := $(ENGINE_SOURCES:%.cpp=$(WEB_OUT)/obj/%.o) $(WEB_SOURCES:web/engine/%.cpp=$(WEB_OUT)/obj/web/%.o)

CXXFLAGS := -std=c++20 -Os -fexceptions -Iengine/include -I. -I$(WEB_OUT) -Wall -Wextra -MMD -MP
LDFLAGS := -Os -fexceptions --bind -sMODULARIZE=1 -sEXPORT_NAME=ShroudscriptEngine \
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sFILESYSTEM=0 -sENVIRONMENT=web,worker,node \
  -sDYNAMIC_EXECUTION=0

.PHONY: all
all: $(WEB_OUT)/shroudscript.html

# The Unicode 15.0 data of the phrase rules, from utf8proc on the build machine.
$(WEB_OUT)/UnicodeTables: web/tools/UnicodeTables.cpp
	@mkdir -p $(@D)
	g++ -std=c++20 -O1 $< -o $@ $$(pkg-config --cflags --libs libutf8proc)

$(WEB_OUT)/UnicodeTables.inc: $(WEB_OUT)/UnicodeTables
	$< $@

$(WEB_OUT)/obj/engine/%.o: engine/%.cpp
	@mkdir -p $(@D)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

$(WEB_OUT)/obj/web/%.o: web/engine/%.cpp $(WEB_OUT)/UnicodeTables.inc
	@mkdir -p $(@D)
	$(EMXX) $(CXXFLAGS) -c $< -o $@

# engine.js loads engine.wasm (Node tests); the page carries the same wasm inside itself.
$(WEB_OUT)/engine.js: $(OBJECTS)
	$(EMXX) $(LDFLAGS) $(OBJECTS) -o $@

SODIUM := web/pinned-hashes.txt web/node_modules/libsodium-sumo/LICENSE web/node_modules/libsodium-wrappers-sumo/LICENSE web/node_modules/libsodium-sumo/dist/modules-sumo/libsodium-sumo.js \
  web/node_modules/libsodium-wrappers-sumo/dist/modules-sumo/libsodium-wrappers.js

$(WEB_OUT)/shroudscript.html: $(WEB_OUT)/engine.js web/page/assemble.js web/page/page.html web/page/page.css \
    web/page/page.js web/page/worker.js $(SODIUM) CMakeLists.txt
	node web/page/assemble.js $(WEB_OUT)/engine.js $(WEB_OUT)/engine.wasm $@

-include $(OBJECTS:.o=.d)
