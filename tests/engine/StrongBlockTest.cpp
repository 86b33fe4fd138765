// The strong method (03): its known answers, round trips and refusals, through the same reading
// workflow as every block. The key derivation runs at its cheapest (1 pass, 8 MiB) except in the
// one known-answer test at the writer's own cost.
#include <gtest/gtest.h>

#include <string>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Messages.h"
#include "engine/Reader.h"
#include "engine/Strong.h"

namespace shs {
namespace {

using testing::CrLfLines;
using testing::LinesOf;
using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

TStrongOptions Fixed(TStrongCost cost = {1, 13}) {
  TStrongOptions options;
  options.cost = cost;
  options.fixedRandom = TStrongFixedRandom{};  // salt and nonce of zero bytes
  return options;
}

// The worked example of the format: "Hello", phrase "SECRET", zero salt and nonce, 3 passes over
// 256 MiB. Its key begins f9 f9 6b 0a 9c 0f 33 9e (two independent Argon2id implementations).
const std::string kStrongHello = CrLfLines({
    std::string(kHeaderLine),
    "ShS/0200/03/0/5",
    "CCQGaAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAzwUA7KCQ",
    "CfZOwesP8MbWktMOKROW7EBbR",
    "ShS/17413",
    std::string(kFooterLine),
});

TEST(StrongBlock, WorkedExampleAtTheWritersOwnCost) {
  const std::string block = WriteStrongBlock("Hello", "SECRET", Fixed({3, 18}));
  EXPECT_EQ(block, kStrongHello);
  const auto result = ReadBlock(block, "secret");
  ASSERT_EQ(result.stop, Stop::None) << result.message;
  EXPECT_EQ(result.decoded.bytes, "Hello");
  EXPECT_FALSE(ReadWarning(result.decoded));
}

}  // namespace
}  // namespace shs
