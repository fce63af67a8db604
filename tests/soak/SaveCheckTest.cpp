/*
 * Tests the checks that compare a save file with the journal of writes made to it, and the store
 * that writes this journal. The tables build a state before the run, a journal of done units and
 * perhaps one in flight, and a file state, then expect an empty answer from the checker exactly
 * when the file is acceptable. The last test sends real writes through a pipe and parses them
 * back, tying the journal's writer to its reader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/StoreBatch.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "soak/Journal.h"
#include "soak/JournalingStore.h"
#include "soak/SaveCheck.h"

namespace {

using platform::StoreEntry;

// Fills the integer slot and marks the entry as not a float; Float below does the reverse, and the
// unused slot stays zero.
StoreEntry Int(const std::string& key, int32_t value) { return {key, false, value, 0.0f}; }
StoreEntry Float(const std::string& key, float value) { return {key, true, 0, value}; }

JournalUnit Unit(long long number, std::vector<StoreEntry> writes) { return {number, std::move(writes)}; }

TEST(SaveCheck, TheFileMustHoldEveryDoneUnitAndAllOrNoneOfTheOneInFlight) {
  // Replaying the done units over this gives coins 100, then 150, then 175, plus music 0.5. The
  // unit in flight would raise maxunlockedLevels to 3 and add currentlevel.
  const SaveState before = StateOf({Int("coins", 100), Int("maxunlockedLevels", 2)});
  Journal journal;
  journal.done = {Unit(1, {Int("coins", 150)}), Unit(2, {Float("music", 0.5f)}), Unit(3, {Int("coins", 175)})};
  journal.inFlight = Unit(4, {Int("maxunlockedLevels", 3), Int("currentlevel", 3)});
  const std::vector<StoreEntry> none = {Int("coins", 175), Int("maxunlockedLevels", 2), Float("music", 0.5f)};
  std::vector<StoreEntry> all = none;
  // Relies on maxunlockedLevels being second in none; reordering that list would overwrite another
  // key here.
  all[1] = Int("maxunlockedLevels", 3);
  all.push_back(Int("currentlevel", 3));

  struct Case {
    const char* what;
    std::vector<StoreEntry> file;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"none of the unit in flight", none, true},
      {"all of the unit in flight", all, true},
      {"half of the unit in flight", {Int("coins", 175), Int("maxunlockedLevels", 3), Float("music", 0.5f)}, false},
      {"the last done unit missing", {Int("coins", 150), Int("maxunlockedLevels", 2), Float("music", 0.5f)}, false},
      {"a done unit missing under a later one", {Int("coins", 175), Int("maxunlockedLevels", 2)}, false},
      {"a float a bit off", {Int("coins", 175), Int("maxunlockedLevels", 2), Float("music", 0.50001f)}, false},
      {"a key nobody wrote",
       [&] {
         // Works on a copy, so the shared list stays as it is for the other cases.
         auto file = none;
         file.push_back(Int("selectedcar", 1));
         return file;
       }(),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckWrites(before, journal, StateOf(c.file)).empty(), c.holds) << c.what;
  }
}

// Coins falling from 7000 to 1000 is accepted only beside a car that was not owned before.
// CarPurchased1 is already 1 at the start, so writing it again does not excuse the drop or count
// as a purchase.
TEST(SaveCheck, CoinsGoDownOnlyWithACarBoughtInTheSameUnit) {
  const SaveState before = StateOf({Int("coins", 7000), Int("CarPurchased1", 1)});
  struct Case {
    const char* what;
    JournalUnit unit;
    bool holds;
    int purchases;
  };
  const std::vector<Case> cases = {
      {"a purchase in one unit", Unit(1, {Int("coins", 1000), Int("CarPurchased4", 1)}), true, 1},
      {"coins down alone", Unit(1, {Int("coins", 1000)}), false, 0},
      {"coins down with a car already owned", Unit(1, {Int("coins", 1000), Int("CarPurchased1", 1)}), false, 0},
      {"coins up (a win)", Unit(1, {Int("coins", 7250)}), true, 0},
      {"a car alone (a rewarded video)", Unit(1, {Int("CarPurchased2", 1)}), true, 0},
  };
  for (const Case& c : cases) {
    Journal journal;
    journal.done = {c.unit};
    SaveState file = before;
    // The file is given the whole unit, so it agrees with the journal and a complaint can come
    // only from the purchase rule.
    ApplyUnit(file, c.unit);
    int purchases = 0;
    EXPECT_EQ(CheckPurchases(before, journal, file, purchases).empty(), c.holds) << c.what;
    EXPECT_EQ(purchases, c.purchases) << c.what;
  }
}

// With nothing done and one purchase in flight, two files are valid: 7000 coins and no car, or
// 1000 coins with the car. Either half alone must be reported.
TEST(SaveCheck, APurchaseInFlightShowsInTheFileWholeOrNotAtAll) {
  const SaveState before = StateOf({Int("coins", 7000)});
  Journal journal;
  journal.inFlight = Unit(1, {Int("coins", 1000), Int("CarPurchased4", 1)});
  struct Case {
    const char* what;
    std::vector<StoreEntry> file;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"not yet made", {Int("coins", 7000)}, true},
      {"made", {Int("coins", 1000), Int("CarPurchased4", 1)}, true},
      {"coins taken, car locked", {Int("coins", 1000)}, false},
      {"car given, coins kept", {Int("coins", 7000), Int("CarPurchased4", 1)}, false},
  };
  for (const Case& c : cases) {
    int purchases = 0;
    EXPECT_EQ(CheckPurchases(before, journal, StateOf(c.file), purchases).empty(), c.holds) << c.what;
  }
}

TEST(JournalingStore, EveryWriteReadsBackAsOneUnitWithItsExactValues) {
  // ends[0] is the reading end and ends[1] the writing end, which the store is given as its
  // journal.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  {
    JournalingStore store(std::make_unique<platform::MemoryKeyValueStore>(), ends[1]);
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an
    // int.
    store.SetInt("coins", -2147483647 - 1);
    store.SetFloat("music", 0.1f);
    platform::StoreBatch purchase;
    purchase.SetInt("coins", 5);
    purchase.SetInt("CarPurchased3", 1);
    // Two writes applied as one batch must appear in the journal as a single unit, which the size
    // check near the end confirms.
    store.Apply(purchase);
    EXPECT_EQ(store.GetInt("CarPurchased3"), 1);
  }
  // The write end must be closed before reading, or read would wait for more data and never return
  // 0. Writing and reading share one thread, so the journal has to fit in the pipe's buffer.
  close(ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  // The child died writing a line: that line is not read.
  const JournalRead read = ParseJournal(text + "begin 4 coins=");
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.journal.done.size(), 3u);
  EXPECT_FALSE(read.journal.inFlight);
  SaveState state;
  for (const JournalUnit& unit : read.journal.done) ApplyUnit(state, unit);
  EXPECT_EQ(state.at("music").floatValue, 0.1f);
  // Looks at the first unit directly, because the applied state holds the later value 5 for coins.
  EXPECT_EQ(read.journal.done[0].writes[0].intValue, -2147483647 - 1);
  EXPECT_EQ(read.journal.done[2].writes.size(), 2u);

  // A unit must be done before the next begins, and a done needs a matching begin; the parser has
  // to refuse both texts.
  EXPECT_NE(ParseJournal("begin 1 coins=5\nbegin 2 coins=6\n").error, "") << "two units at once";
  EXPECT_NE(ParseJournal("done 1\n").error, "") << "done without beginning";
}

}  // namespace
