// --dump-store prints every saved key as JSON; a key edited into the save by hand need not
// be UTF-8, and reading it must never end the game.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/PlaySession.h"
#include "platform/store/StoreOpener.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using store_test::LogCapture;
using store_test::TempDir;

TEST(StoreJsonTest, KeysThatAreNotUtf8ComeOutAsValidJsonWithTheBadBytesReplaced) {
  const std::string truncated = "caf\xC3";  // a two-byte letter cut short
  const std::string stray =
      "\xFF\xFE"
      "coins";  // bytes that never start a letter
  const std::string overlong =
      "\xC0\xAF"
      "slash";  // "/" spelt in two bytes
  TempDir dir;
  const platform::StoreOptions options{"parking", dir.Path(), "progress.db", {}};
  {
    auto store = platform::OpenStore(options);
    store->SetInt("coins", 250);
    store->SetInt(truncated, 1);
    store->SetFloat(stray, 0.5f);
    store->SetInt(overlong, 2);
  }
  LogCapture log;
  auto store = platform::OpenStore(options);
  ASSERT_EQ(store->Entries().size(), 4u) << "every key comes back from the file as it was written";

  std::string text;
  ASSERT_NO_THROW(text = StoreJson(store->Entries()));
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << text;
  EXPECT_EQ(parsed.at("coins"), 250);
  // Each byte that is not part of a letter becomes U+FFFD.
  EXPECT_EQ(parsed.at("caf\xEF\xBF\xBD"), 1) << text;
  EXPECT_EQ(parsed.at("\xEF\xBF\xBD\xEF\xBF\xBD"
                      "coins"),
            0.5)
      << text;
  EXPECT_EQ(parsed.size(), 4u) << text;
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
