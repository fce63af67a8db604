// What every store promises, checked on the memory twin and on the SQLite file; the file
// store is also closed and reopened, so each check holds for what comes back from disk.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/StoreBatch.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "tests/store/StoreTestSupport.h"

namespace {

using platform::KeyValueStore;
using store_test::TempDir;

// The name becomes the suffix of the test's name, so it must be letters, digits or underscores;
// persistent selects the file store and is also what IsPersistent must answer.
struct StoreKind {
  const char* name;
  bool persistent;
};

// Runs the same checks on both stores through the KeyValueStore interface. A test writes, calls
// Reopen, then reads, so for the file store the answers come from a newly opened file.
class KeyValueStoreTest : public testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { Open(); }

  void Open() {
    if (!GetParam().persistent) {
      store_ = std::make_unique<platform::MemoryKeyValueStore>();
      return;
    }
    auto opened = platform::SqliteKeyValueStore::Open(dir_.Path() / "progress.db");
    // A fatal failure here during SetUp keeps the test body from running with no store.
    ASSERT_EQ(opened.status, platform::SqliteOpenStatus::Opened) << opened.reason;
    store_ = std::move(opened.store);
  }

  /// Closes and reopens the file store; the memory store stays as it is.
  void Reopen() {
    if (!GetParam().persistent) return;
    // Lets go of the old store before opening the file again; otherwise the new one would be
    // opened while the old one still held it.
    store_.reset();
    Open();
  }

  // Declared before store_ because members are destroyed in reverse order, so the store goes
  // before the directory that holds its file.
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, IntsAndFloatsComeBackBitExact) {
  // Includes both ends of the 32-bit range. None of the values is 7, the default used when reading
  // back, so a lost key cannot pass for a stored one.
  const int32_t ints[] = {0, 1, -1, 200, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.1f,
                          -0.0f,
                          1.0f,
                          16777215.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < std::size(ints); ++i) store_->SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store_->SetFloat("float" + std::to_string(i), floats[i]);
  // NaN is kept out of the table because its exact bits are not promised here; the test asks only
  // that a NaN comes back.
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Reopen();

  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store_->GetInt("int" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Compare bits: == would take -0.0 for 0.0.
    EXPECT_EQ(std::bit_cast<uint32_t>(store_->GetFloat("float" + std::to_string(i), 7.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << "value " << floats[i];
  }
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 7.0f)));
}

// A key has one value of one type. music goes from int to float and controlType from float to int,
// and afterwards reading either as its old type must give the caller's default.
TEST_P(KeyValueStoreTest, AValueKeepsItsTypeAndAWriteOfTheOtherTypeReplacesIt) {
  store_->SetInt("music", 1);
  store_->SetInt("coins", 100);
  store_->SetInt("coins", 350);
  store_->SetFloat("music", 0.5f);
  store_->SetFloat("controlType", 2.0f);
  store_->SetInt("controlType", 2);
  Reopen();

  EXPECT_EQ(store_->GetInt("coins", -1), 350);
  EXPECT_EQ(store_->GetFloat("coins", 9.5f), 9.5f);  // an int key read as float gives the default
  EXPECT_EQ(store_->GetFloat("music", -1.0f), 0.5f);
  EXPECT_EQ(store_->GetInt("music", 42), 42);  // the float replaced the int
  EXPECT_EQ(store_->GetInt("controlType", -1), 2);
  EXPECT_EQ(store_->GetFloat("controlType", -1.0f), -1.0f);

  // A missing key gives the default that was passed, or 0 without one, and reading it must not
  // create it: HasKey is still false afterwards.
  EXPECT_EQ(store_->GetInt("never written", 42), 42);
  EXPECT_EQ(store_->GetFloat("never written", 0.25f), 0.25f);
  EXPECT_EQ(store_->GetInt("never written"), 0);
  EXPECT_FALSE(store_->HasKey("never written"));
  EXPECT_TRUE(store_->HasKey("music"));
}

TEST_P(KeyValueStoreTest, EntriesListEveryKeySortedByBytes) {
  // The length is given because a plain literal would end at the NUL; the five bytes are c, a, r,
  // NUL and x.
  const std::string withNul("car\0x", 5);  // keys are byte strings, not C strings
  store_->SetInt("coins", 10);
  store_->SetInt("CarPurchased2", 1);
  store_->SetFloat("music", 0.25f);
  store_->SetInt(withNul, 3);
  store_->SetInt("CarPurchased10", 1);
  store_->SetInt("car", 4);
  // The empty string is an ordinary key and sorts before the others.
  store_->SetInt("", 5);
  Reopen();

  const std::vector<platform::StoreEntry> entries = store_->Entries();
  // Byte order puts capitals before small letters and "CarPurchased10" before "CarPurchased2",
  // since '1' is less than '2'. "car" comes before its longer form with the NUL.
  const std::vector<std::string> expectedKeys = {"",      "CarPurchased10", "CarPurchased2", "car",
                                                 withNul, "coins",          "music"};
  // Stops here on a wrong count, so the indexes below stay in range.
  ASSERT_EQ(entries.size(), expectedKeys.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].key, expectedKeys[i]) << "entry " << i;
  // Values 4 and 3 show that "car" and the key with the NUL stayed separate; a store that cut keys
  // at the NUL would have merged them.
  EXPECT_EQ(entries[3].intValue, 4);
  EXPECT_FALSE(entries[3].isFloat);
  EXPECT_EQ(entries[4].intValue, 3);
  EXPECT_TRUE(entries[6].isFloat);
  EXPECT_EQ(entries[6].floatValue, 0.25f);
  EXPECT_EQ(store_->IsPersistent(), GetParam().persistent);
}

TEST_P(KeyValueStoreTest, ABatchSetsEveryValueInItAndItsLastWriteOfAKeyWins) {
  store_->SetInt("coins", 5000);
  store_->SetInt("music", 7);
  platform::StoreBatch batch;
  batch.SetInt("coins", 10);
  batch.SetFloat("music", 0.5f);  // replaces the int
  batch.SetInt("CarPurchased2", 1);
  // The second write of coins in the same batch: 20 must win over 10, and both over the stored
  // 5000.
  batch.SetInt("coins", 20);
  store_->Apply(batch);
  Reopen();
  EXPECT_EQ(store_->GetInt("coins"), 20);
  EXPECT_EQ(store_->GetFloat("music"), 0.5f);
  EXPECT_EQ(store_->GetInt("CarPurchased2"), 1);
  // An empty batch is allowed and changes nothing, so the three keys coins, music and
  // CarPurchased2 remain.
  store_->Apply(platform::StoreBatch());
  EXPECT_EQ(store_->Entries().size(), 3u);
}

// Runs each test above twice, once per store, with Memory or Sqlite at the end of its name.
INSTANTIATE_TEST_SUITE_P(Store, KeyValueStoreTest,
                         testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
