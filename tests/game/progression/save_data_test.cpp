// The value holders over the settings store, and the global flags.
#include "game/progression/save_data.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/progression/character_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "progression_test_support.hpp"

namespace {

using namespace std::chrono;
using DateTime = SaveData::DateTime;

// Builds a time point from calendar parts: sys_days turns the date into a count of days, and the
// time of day is added to it as durations.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return DateTime(sys_days(year(y) / month(mo) / day(d))) + hours(h) + minutes(mi) + seconds(s);
}

// Per holder kind: how to make one, two distinct values, and the stored form.
struct IntKind {
    using Holder = SaveData::KWSaveInt;
    static Holder Make(const std::string& key) { return Holder(key, 5); }
    static int A() { return 17; }
    static int B() { return -3; }
    static void Put(engine::SettingsStore& s, const std::string& k, int v) { s.SetInt(k, v); }
    // The fallback -999 differs from the default 5 and from both test values, so a key that was
    // never written cannot pass for a stored one.
    static int Stored(engine::SettingsStore& s, const std::string& k) { return s.GetInt(k, -999); }
};
// The default and both values are exact in binary (2.25, -7.5, 0.5), so the shared tests can
// compare floats with plain equality.
struct FloatKind {
    using Holder = SaveData::KWSaveFloat;
    static Holder Make(const std::string& key) { return Holder(key, 0.5f); }
    static float A() { return 2.25f; }
    static float B() { return -7.5f; }
    static void Put(engine::SettingsStore& s, const std::string& k, float v) { s.SetFloat(k, v); }
    static float Stored(engine::SettingsStore& s, const std::string& k) { return s.GetFloat(k, -999); }
};
struct BoolKind {
    using Holder = SaveData::KWSaveBool;
    static Holder Make(const std::string& key) { return Holder(key, false); }
    static bool A() { return true; }
    static bool B() { return false; }
    static void Put(engine::SettingsStore& s, const std::string& k, bool v) { s.SetInt(k, v ? 1 : 0); }
    // Reads the raw integer first, so a missing key (-999) or a number such as 2 fails here
    // instead of passing quietly as false.
    static bool Stored(engine::SettingsStore& s, const std::string& k) {
        int raw = s.GetInt(k, -999);
        EXPECT_TRUE(raw == 0 || raw == 1) << "a bool is stored as 1 or 0, found " << raw;
        return raw == 1;
    }
};
struct StringKind {
    using Holder = SaveData::KWSaveString;
    static Holder Make(const std::string& key) { return Holder(key, "dflt"); }
    static std::string A() { return "Nanu"; }
    static std::string B() { return ""; }
    static void Put(engine::SettingsStore& s, const std::string& k, const std::string& v) { s.SetString(k, v); }
    static std::string Stored(engine::SettingsStore& s, const std::string& k) { return s.GetString(k, "<none>"); }
};
struct DateTimeKind {
    using Holder = SaveData::KWSaveDateTime;
    static Holder Make(const std::string& key) { return Holder(key); }
    static DateTime A() { return At(2024, 3, 5, 7, 8, 9); }
    static DateTime B() { return At(1999, 12, 31, 23, 59, 59); }
    // The store has no date type, so the value goes in as the text that DateTimeToText produces,
    // the same form the holder has to read back.
    static void Put(engine::SettingsStore& s, const std::string& k, DateTime v) {
        s.SetString(k, SaveData::DateTimeToText(v));
    }
    static DateTime Stored(engine::SettingsStore& s, const std::string& k) {
        // Text that cannot be parsed becomes the clock's epoch, which equals neither A nor B, so
        // the comparison in the test fails.
        return SaveData::ParseDateTime(s.GetString(k)).value_or(DateTime{});
    }
};
struct IntArrayKind {
    using Holder = SaveData::KWSaveArray<int>;
    static Holder Make(const std::string& key) { return Holder(key); }
    static std::vector<int> A() { return {3, 1, 4}; }
    static std::vector<int> B() { return {-1}; }
    // Writes the items with commas between them and none in front, so {3, 1, 4} becomes "3,1,4".
    // This goes past the holder under test and leaves its cache alone.
    static void Put(engine::SettingsStore& s, const std::string& k, const std::vector<int>& v) {
        std::string text;
        for (size_t i = 0; i < v.size(); ++i) text += (i ? "," : "") + std::to_string(v[i]);
        s.SetString(k, text);
    }
    // Lets a second holder do the parsing. It is new and has no cache yet, so its Get has to go to
    // the store. That read counts in the store's read counter too.
    static std::vector<int> Stored(engine::SettingsStore&, const std::string& k) {
        Holder reader(k);
        return reader.Get();
    }
};
struct StringListKind {
    using Holder = SaveData::KWSaveList<std::string>;
    static Holder Make(const std::string& key) { return Holder(key); }
    static std::vector<std::string> A() { return {"Park", "City"}; }
    static std::vector<std::string> B() { return {"Snow"}; }
    // The items are joined without any escaping, so test values must not contain a comma, or one
    // item would come back as two.
    static void Put(engine::SettingsStore& s, const std::string& k, const std::vector<std::string>& v) {
        std::string text;
        for (size_t i = 0; i < v.size(); ++i) text += (i ? "," : "") + v[i];
        s.SetString(k, text);
    }
    static std::vector<std::string> Stored(engine::SettingsStore&, const std::string& k) {
        Holder reader(k);
        return reader.Get();
    }
};
struct ClassKind {
    using Holder = SaveData::KWSaveClass<CharacterSaveRecord>;
    static Holder Make(const std::string& key) { return Holder(key); }
    static CharacterSaveRecord A() { return {true, 3, 4, 5, 6, 7}; }
    static CharacterSaveRecord B() { return {false, 2, 0, 1, 999, 0}; }
    static void Put(engine::SettingsStore& s, const std::string& k, const CharacterSaveRecord& v) {
        s.SetString(k, v.ToJson());
    }
    // Parses the stored JSON directly, without a holder. Text that is no record gives a default
    // record, which differs from A and B.
    static CharacterSaveRecord Stored(engine::SettingsStore& s, const std::string& k) {
        return CharacterSaveRecord::FromJson(s.GetString(k)).value_or(CharacterSaveRecord{});
    }
};

// Each test below runs once for every kind in the list, and it may use only what all kinds offer:
// Make, A, B, Put and Stored. The fixture depends on the type parameter, so its members have to be
// reached through this->.
template <typename Kind>
class HolderRules : public ProgressionTest {};

using HolderKinds =
    ::testing::Types<IntKind, FloatKind, BoolKind, StringKind, DateTimeKind, IntArrayKind, StringListKind, ClassKind>;
TYPED_TEST_SUITE(HolderRules, HolderKinds);

TYPED_TEST(HolderRules, TheFirstReadFetchesOnceAndLaterReadsComeFromTheCache) {
    // The holder is made before the value is stored, so reading A later also shows that
    // construction fetched nothing.
    auto holder = TypeParam::Make("K");
    TypeParam::Put(*this->store, "K", TypeParam::A());
    // The counter is noted after Put, so the difference below is the holder's own reading.
    const int readsBefore = this->store->reads();
    EXPECT_FALSE(holder.isLoaded());
    EXPECT_EQ(holder.Get(), TypeParam::A());
    EXPECT_TRUE(holder.isLoaded());
    EXPECT_EQ(this->store->reads(), readsBefore + 1);

    // A change behind the holder's back is not seen until a reset.
    TypeParam::Put(*this->store, "K", TypeParam::B());
    EXPECT_EQ(holder.Get(), TypeParam::A());
    EXPECT_EQ(this->store->reads(), readsBefore + 1);

    // The reset drops the cached A, and the next Get fetches the B that was written behind the
    // holder's back.
    SaveData::ResetKWSaveClasses();
    EXPECT_FALSE(holder.isLoaded());
    EXPECT_EQ(holder.Get(), TypeParam::B());
}

// A Set before the first read stores the value but does not count as loading, so the next Get
// still makes one trip to the store. Once the holder is loaded, Set also has to renew the cache.
TYPED_TEST(HolderRules, ASetWritesThroughAtOnceAndLeavesTheLoadedFlagAlone) {
    auto holder = TypeParam::Make("K");
    TypeParam::Put(*this->store, "K", TypeParam::A());
    const int writesBefore = this->store->writes();
    const int readsBefore = this->store->reads();

    holder.Set(TypeParam::B());
    EXPECT_EQ(this->store->writes(), writesBefore + 1);
    EXPECT_EQ(TypeParam::Stored(*this->store, "K"), TypeParam::B());
    EXPECT_FALSE(holder.isLoaded());

    // The first read still goes to the store, which now holds the value just set.
    const int readsAfterCheck = this->store->reads();
    // Stored has itself read the store, so the counter is taken again here. Measured from
    // readsBefore, the single read expected of Get would come out too high.
    EXPECT_GT(readsAfterCheck, readsBefore);
    EXPECT_EQ(holder.Get(), TypeParam::B());
    EXPECT_EQ(this->store->reads(), readsAfterCheck + 1);

    // The holder is loaded by now. If Set wrote only to the store, this Get would still return the
    // cached B.
    holder.Set(TypeParam::A());
    EXPECT_EQ(holder.Get(), TypeParam::A());
    EXPECT_EQ(TypeParam::Stored(*this->store, "K"), TypeParam::A());
}

// The copy is taken from a holder that has already loaded A, and the original is destroyed before
// the reset. The copy must therefore be known to the reset in its own right: if it were missed, it
// would go on returning A.
TYPED_TEST(HolderRules, ACopyIsResetWithTheOthersAndOutlivesItsOriginal) {
    auto original = std::make_unique<typename TypeParam::Holder>(TypeParam::Make("K"));
    TypeParam::Put(*this->store, "K", TypeParam::A());
    EXPECT_EQ(original->Get(), TypeParam::A());
    typename TypeParam::Holder copy(*original);
    // The original goes before the reset runs, so the reset must no longer reach for it.
    original.reset();

    TypeParam::Put(*this->store, "K", TypeParam::B());
    SaveData::ResetKWSaveClasses();
    EXPECT_EQ(copy.Get(), TypeParam::B());
}

TYPED_TEST(HolderRules, TwoHoldersOfOneKeySeeEachOthersWrites) {
    // Two owners of one counter in one copy of the game: a write through one must
    // not be undone by the other's stale cache.
    auto first = TypeParam::Make("K");
    auto second = TypeParam::Make("K");
    TypeParam::Put(*this->store, "K", TypeParam::A());
    // Both holders are read first so that both caches are filled. With an empty cache the later
    // reads would go to the store anyway and prove nothing.
    EXPECT_EQ(first.Get(), TypeParam::A());
    EXPECT_EQ(second.Get(), TypeParam::A());
    second.Set(TypeParam::B());
    EXPECT_EQ(first.Get(), TypeParam::B());
    first.Set(TypeParam::A());
    EXPECT_EQ(second.Get(), TypeParam::A());
    EXPECT_EQ(TypeParam::Stored(*this->store, "K"), TypeParam::A());
}

// Both holders use one key, and each Add builds on the current balance. Ten rounds of 3 + 5 give
// 80. If either side added to a stale cache, the other's coins would be lost and the total would
// be smaller.
TEST_F(ProgressionTest, ACoinCounterWrittenFromTwoPlacesStaysExact) {
    SaveData::KWSaveInt other("PlayerCoins", 0);
    for (int i = 0; i < 10; ++i) {
        PlayerInventory::Add(PlayerInventory::coins, 3);
        PlayerInventory::Add(other, 5);
    }
    EXPECT_EQ(PlayerInventory::coins.Get(), 80);
    EXPECT_EQ(store->GetInt("PlayerCoins"), 80);
}

// Each holder gets a key that was never stored, so the value can only be its default. A date
// holder without a default of its own gives the minimum date, and an array gives no items.
TEST_F(ProgressionTest, MissingKeysReadAsEachHoldersDefault) {
    EXPECT_EQ(SaveData::KWSaveInt("a", 5).Get(), 5);
    EXPECT_EQ(SaveData::KWSaveFloat("b", 1.5f).Get(), 1.5f);
    EXPECT_TRUE(SaveData::KWSaveBool("c", true).Get());
    EXPECT_FALSE(SaveData::KWSaveBool("d", false).Get());
    EXPECT_EQ(SaveData::KWSaveString("e", "x").Get(), "x");
    EXPECT_EQ(SaveData::KWSaveDateTime("f").Get(), SaveData::MinDateTime());
    EXPECT_EQ(SaveData::DateTimeToText(SaveData::MinDateTime()), "0001-01-01 00:00:00");
    EXPECT_EQ(SaveData::KWSaveDateTime("g", At(2020, 1, 2, 3, 4, 5)).Get(), At(2020, 1, 2, 3, 4, 5));
    EXPECT_TRUE(SaveData::KWSaveArray<int>("h").Get().empty());
    EXPECT_EQ(store->writes(), 0) << "reading never writes";
}

TEST_F(ProgressionTest, ABoolStoredAsAnythingButOneReadsFalse) {
    struct Row {
        int stored;
        bool expected;
    };
    // The holder's default is true, so each false here comes from the stored number and not from
    // the default. The holder is made anew for each row, as an old one could answer from its
    // cache.
    for (Row row : {Row{1, true}, Row{0, false}, Row{2, false}, Row{-1, false}}) {
        store->SetInt("flag", row.stored);
        SaveData::KWSaveBool flag("flag", true);
        EXPECT_EQ(flag.Get(), row.expected) << "stored " << row.stored;
    }
    store->SetString("flag", "1");
    EXPECT_FALSE(SaveData::KWSaveBool("flag", false).Get()) << "a text is not the integer 1";
}

TEST_F(ProgressionTest, ADateTimeIsStoredAsTextAndAnUnparsableOneReadsAsTheDefault) {
    SaveData::KWSaveDateTime last("LastPlayed", At(2000, 1, 1, 0, 0, 0));
    // A leap day and single-digit parts check the stored form: month, day, minute and second are
    // padded to two digits, and hours run to 24.
    last.Set(At(2024, 2, 29, 13, 5, 59));
    EXPECT_EQ(store->GetString("LastPlayed"), "2024-02-29 13:05:59");

    // The texts fail in different ways: a word, a day that 2023 did not have, an hour past 23, and
    // a valid date with more text behind it. The whole text has to fit, or the default is used.
    for (const char* bad : {"yesterday", "2023-02-29 10:00:00", "2024-01-01 24:00:00", "2024-01-01 10:00:00 extra",
                            ""}) {
        store->SetString("LastPlayed", bad);
        // A new holder is needed for each text, as one that had already loaded would return its
        // cached date.
        SaveData::KWSaveDateTime reread("LastPlayed", At(2000, 1, 1, 0, 0, 0));
        EXPECT_EQ(reread.Get(), At(2000, 1, 1, 0, 0, 0)) << bad;
    }
}

// The round trip is not exact for such items: the stored text is "first, ,third", and after a
// reset the middle item is a single blank. Until then the holder could answer from its cache, so
// the reset is what makes the reading go through the text.
TEST_F(ProgressionTest, AnArrayItemWithEmptyTextIsStoredAsOneBlank) {
    SaveData::KWSaveArray<std::string> names("Names");
    names.Set({"first", "", "third"});
    EXPECT_EQ(store->GetString("Names"), "first, ,third");
    // Read back through the general conversion, the blank stays a blank.
    SaveData::ResetKWSaveClasses();
    EXPECT_EQ(names.Get(), (std::vector<std::string>{"first", " ", "third"}));

    names.Set({});
    EXPECT_EQ(store->GetString("Names", "<none>"), "");
    // Without this reset the empty list could come from the cache and would say nothing about how
    // the stored text is read.
    SaveData::ResetKWSaveClasses();
    EXPECT_TRUE(names.Get().empty());
}

// The text is split at the commas and each item is converted by the element type: environments by
// name, bools as True or False, floats in short decimal form.
TEST_F(ProgressionTest, ArrayItemsConvertByTheirType) {
    store->SetString("Envs", "Park,City,Volcano");
    EXPECT_EQ(SaveData::KWSaveList<EnvironmentType>("Envs").Get(),
              (std::vector<EnvironmentType>{EnvironmentType::Park, EnvironmentType::City, EnvironmentType::Volcano}));
    store->SetString("Flags", "True,False");
    EXPECT_EQ(SaveData::KWSaveArray<bool>("Flags").Get(), (std::vector<bool>{true, false}));
    SaveData::KWSaveArray<float> floats("Floats");
    floats.Set({0.1f, -2.5f});
    EXPECT_EQ(store->GetString("Floats"), "0.1,-2.5");

    // The capture has to exist before the bad list is read, as the message is logged during that
    // Get.
    engine::LogCapture log;
    store->SetString("Ints", "1,x,3");
    // An unreadable item becomes 0 and keeps its place, so "1,x,3" gives {1, 0, 3} and the later
    // items do not move up.
    EXPECT_EQ(SaveData::KWSaveArray<int>("Ints").Get(), (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(log.Contains("KWSaveArray:: 'Ints' holds an unreadable item 'x'"));
}

// Get hands out a default record without saving it, so the key is still missing afterwards. Text
// that is not JSON gives the same default record.
TEST_F(ProgressionTest, AClassHolderWithNothingStoredGivesAFreshRecordAndWritesNothing) {
    SaveData::KWSaveClass<CharacterSaveRecord> record("CrankyNanuSaveData");
    EXPECT_EQ(record.Get(), CharacterSaveRecord{});
    EXPECT_FALSE(store->HasKey("CrankyNanuSaveData"));
    EXPECT_EQ(store->writes(), 0);

    store->SetString("WonderNanuSaveData", "not json at all");
    EXPECT_EQ(SaveData::KWSaveClass<CharacterSaveRecord>("WonderNanuSaveData").Get(), CharacterSaveRecord{});
}

TEST_F(ProgressionTest, AClassHolderWhoseTextIsNoRecordSaysSoAndStartsFresh) {
    store->SetString("CrankyNanuSaveData", "level=3;coins=9");
    engine::LogCapture log;
    SaveData::KWSaveClass<CharacterSaveRecord> record("CrankyNanuSaveData");
    // Level 1 is the fresh record's value. The 3 in the text is not picked up, even though the
    // text names a level.
    EXPECT_EQ(record.Get().level, 1);
    EXPECT_EQ(log.Count("'CrankyNanuSaveData' holds the text \"level=3;coins=9\", not a record in JSON"), 1);
}

// IsMusicMuted is stored under "SoundMuted" and IsSFXMuted under "MusicMuted". Uncrossing the keys
// would swap the two settings for players who already have a save.
TEST_F(ProgressionTest, TheMuteFlagsUseCrossedKeys) {
    SaveData::IsMusicMuted.Set(true);
    EXPECT_EQ(store->GetInt("SoundMuted", -1), 1);
    EXPECT_FALSE(store->HasKey("MusicMuted"));

    SaveData::IsSFXMuted.Set(true);
    EXPECT_EQ(store->GetInt("MusicMuted", -1), 1);

    // And the other way round: a stored file with only "MusicMuted" set mutes the effects.
    Reset();
    store->SetInt("MusicMuted", 1);
    EXPECT_TRUE(SaveData::IsSFXMuted.Get());
    EXPECT_FALSE(SaveData::IsMusicMuted.Get());
}

TEST_F(ProgressionTest, AFreshInstallReadsItsStartingValues) {
    CharacterData catalogue;
    // The two characters are started before anything is read, so the write count at the end covers
    // their start as well.
    catalogue.baseNanu.OnStart();
    catalogue.wonderNanu.OnStart();

    for (SaveData::KWSaveBool* flag : {&SaveData::IsSFXMuted, &SaveData::IsMusicMuted, &SaveData::HasRated,
                                       &SaveData::HasCompletedInitialTutorial, &SaveData::HasSeenFirstInterstitial}) {
        EXPECT_FALSE(flag->Get()) << flag->key();
    }
    for (SaveData::KWSaveInt* wallet : {&PlayerInventory::coins, &PlayerInventory::crankyNanuTokens,
                                        &PlayerInventory::blackCatTokens, &PlayerInventory::wonderNanuTokens,
                                        &PlayerInventory::duzoRazTokens}) {
        EXPECT_EQ(wallet->Get(), 0) << wallet->key();
    }
    EXPECT_EQ(catalogue.blackCat.Level(), 1);
    EXPECT_EQ(catalogue.dummy.Level(), 1);
    // A new character is at level 1, while its mission, goal and stage count from 0.
    for (CharacterRecord* c : {&catalogue.baseNanu, &catalogue.wonderNanu}) {
        EXPECT_EQ(c->Level(), 1) << c->name;
        EXPECT_EQ(c->CurrentMission(), 0);
        EXPECT_EQ(c->CurrentGoal(), 0);
        EXPECT_EQ(c->CurrentStage(), 0);
        EXPECT_EQ(c->EndlessTopScore(), 0);
        EXPECT_FALSE(c->CompletedGoals());
    }
    EXPECT_EQ(store->writes(), 0) << "reading a fresh install stores nothing";
}

TEST_F(ProgressionTest, SaveAllFlushesTheStore) {
    const int before = store->flushes();
    // Values reach the store at each Set, so what is checked here is one flush, not any writing of
    // values.
    SaveData::SaveAll();
    EXPECT_EQ(store->flushes(), before + 1);
}

}  // namespace
