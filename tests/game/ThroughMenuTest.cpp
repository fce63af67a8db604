#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ThroughMenuRun.h"
#include "level/GameCatalogues.h"

namespace {

// The whole game as a player plays it, from the boot screen: four levels chosen on the
// grid, the second car bought after the third with the coins the levels paid, and the
// fourth driven in it.
TEST(ThroughMenu, FourLevelsFromTheBootScreenWithTheCarBoughtAfterTheThird) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ThroughMenuOptions options;
  options.levels = 4;
  options.dumpStore = true;  // the saved keys come last
  ASSERT_EQ(RunThroughMenu(std::move(options), out), 0);

  std::rewind(out);
  std::vector<nlohmann::json> lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) lines.push_back(nlohmann::json::parse(buffer));
  std::fclose(out);
  ASSERT_EQ(lines.size(), 5u);
  const nlohmann::json saved = lines.back();
  const auto& cars = GameCatalogues::Shared().cars().templates;
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(lines[level]["level"], level);
    EXPECT_EQ(lines[level]["completed"], true);
    EXPECT_EQ(lines[level]["car"], cars[level < 3 ? 0 : 1]->Name());
  }
  EXPECT_EQ(saved["CarPurchased1"], 1);
  EXPECT_EQ(saved["selectedcar"], 1);
  EXPECT_EQ(saved["maxunlockedLevels"], 4);
  // A level pays at most 419, and the car cost 600.
  EXPECT_LE(lines[3]["coins"].get<int>(), lines[2]["coins"].get<int>() - 600 + 419) << "the car's price came off";
}

}  // namespace
