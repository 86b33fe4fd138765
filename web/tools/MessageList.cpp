// Writes the engine's messages as one JSON object, {"kNoTextToEncrypt": "There is no text to
// encrypt.", ...}, for the page's tests, which compare it with what the page's engine gives.
//
//   shs_message_list OUT.json
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Messages.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shs_message_list OUT.json\n");
    return 2;
  }
  std::string json = "{\n";
  const char* separator = "";
  for (const shs::msg::TMessage& message : shs::msg::kMessages) {
    json += separator;
    json += "  " + Quoted(message.name) + ": " + Quoted(message.text);
    separator = ",\n";
  }
  json += "\n}\n";
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(json.data(), 1, json.size(), out) != json.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
