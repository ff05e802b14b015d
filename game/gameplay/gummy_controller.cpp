/*
 * Keeps an active and an inactive list for each kind of pickup and turns a collected one into
 * score, coins, mission progress and a sound. SpawnGummy moves a gummy to the active list, growing
 * the pool when needed; OnUpdate then drives the live ones with one shared frame. CollectGummy
 * scores a gummy but leaves it on the active list, and Gummy::DestroyGummy later brings it back
 * through ReturnToPool. Both sets of lists must be built before a lookup can succeed, so
 * SpawnGummy calls BuildPools itself.
 */
#include "game/gameplay/gummy_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/saturating.hpp"
#include "game/core/temp_data.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/pickup_pool.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/run_missions.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/services/game_audio_player.hpp"

namespace {

// One row of the scoring table. RuleOf uses the enum value as the row number, so a new kind needs
// its row at the same position as its GummyType value.
struct GummyRule {
    int points;
    int coins;  // per unit of the coin modifier; 0 for sweets
    MissionType firstMission;
    bool alsoCountsAsSweet;
    void (*sound)();
};

// By GummyType.
const GummyRule kRules[] = {
    {GameConstants::GummyBearScoreMultiplier, 0, MissionType::CollectGummyBears, true, GameAudioPlayer::PlaySweetPickup},
    {GameConstants::BlueCheesecakeScoreMultiplier, 0, MissionType::CollectSmallBlueCheesecakeGummies, true,
     GameAudioPlayer::PlaySweetPickup},
    {GameConstants::OrangeCheesecakeScoreMultiplier, 0, MissionType::CollectSmallOrangeCheesecakeGummies, true,
     GameAudioPlayer::PlaySweetPickup},
    {GameConstants::SilverCoinScoreMultiplier, GameConstants::SilverCoinCoinMultiplier, MissionType::CollectSilverCoins,
     false, GameAudioPlayer::PlaySilverCoinPickup},
    {GameConstants::GoldCoinScoreMultiplier, GameConstants::GoldCoinCoinMultiplier, MissionType::CollectGoldCoins, false,
     GameAudioPlayer::PlayGoldCoinPickup},
    {GameConstants::GoldCoinLargeScoreMultiplier, GameConstants::GoldCoinLargeCoinMultiplier,
     MissionType::CollectGiantCoins, false, GameAudioPlayer::PlayLargeGoldCoinPickup},
    {GameConstants::LargeSweetBlueScoreMultiplier, 0, MissionType::CollectGiantGummies, true,
     GameAudioPlayer::PlaySweetPickup},
    {GameConstants::LargeSweetOrangeMultiplier, 0, MissionType::CollectGiantGummies, true,
     GameAudioPlayer::PlaySweetPickup},
    {GameConstants::LargeSweetPurpleMultiplier, 0, MissionType::CollectGiantGummies, true,
     GameAudioPlayer::PlaySweetPickup},
};

const GummyRule& RuleOf(GummyType type) {
    int i = static_cast<int>(type);
    // A value outside the table falls back to row 0 instead of reading past the end.
    return kRules[(i >= 0 && i < static_cast<int>(std::size(kRules))) ? i : 0];
}

bool IsSweet(GummyType type) { return RuleOf(type).alsoCountsAsSweet; }


}  // namespace

void GummyController::Awake() { Publish(); }

void GummyController::OnDestroy() {
    Withdraw();
}

void GummyController::Start() { BuildPools(); }

void GummyController::BuildPools() {
    if (poolsBuilt_) return;
    poolsBuilt_ = true;
    activeGummies.clear();
    inactiveGummies.clear();
    // The holders of all kinds come first, because ExpandPool looks up its kind in them and adds
    // up every active list.
    for (int i = 0; i < EnumCount<GummyType>(); ++i) {
        activeGummies.push_back({static_cast<GummyType>(i), {}});
        inactiveGummies.push_back({static_cast<GummyType>(i), {}});
    }
    for (int i = 0; i < EnumCount<GummyType>(); ++i) ExpandPool(static_cast<GummyType>(i), InitialPoolSize);
}

// Both sets of holders are built in the same order, so the index found here serves either. Before
// BuildPools the list is empty, and a lookup logs an error and gives -1.
int GummyController::FindGummyIndex(GummyType type) const {
    for (size_t i = 0; i < inactiveGummies.size(); ++i) {
        if (inactiveGummies[i].type == type) return static_cast<int>(i);
    }
    engine::Log::Error("GummyController:: Failed to find Gummy Index, You forgot something");
    return -1;
}

void GummyController::ExpandPool(GummyType type, int count) {
    int index = FindGummyIndex(type);
    if (index < 0 || count <= 0) return;
    size_t t = static_cast<size_t>(type);
    engine::GameObject* source = t < gummyTemplates.size() ? gummyTemplates[t].Get() : nullptr;
    if (!source) {
        engine::Log::Error(std::string("GummyController:: No template for ") + std::string(EnumName(type)));
        return;
    }
    auto& pooled = inactiveGummies[static_cast<size_t>(index)].gummies;
    // Marks where the new clones begin, so the loop below sets up only those and not the gummies
    // already waiting.
    size_t first = pooled.size();
    PickupPool::Fill(pooled, activeGummies[static_cast<size_t>(index)].gummies, *source, transform(), type, count);
    // Set up while the pool fills, not when each is first shown during the run.
    for (size_t i = first; i < pooled.size(); ++i) pooled[i]->Init();
    // The update's copy of the live lists has room for every gummy there is.
    size_t all = 0;
    // Capacity is summed, not size: the active lists may be empty now and fill up later in the
    // run.
    for (const auto& holder : activeGummies) all += holder.gummies.capacity();
    updating_.reserve(all);
}

Gummy* GummyController::SpawnGummy(GummyType type) {
    // Lets a tile spawn gummies before Start has run; once the pools exist this returns at once.
    BuildPools();
    int index = FindGummyIndex(type);
    if (index < 0) return nullptr;
    // The callback adds PoolGrowth gummies of this kind. Without a template it adds none, so the
    // result can still be null and callers must check.
    Gummy* gummy = PickupPool::Take(inactiveGummies[static_cast<size_t>(index)].gummies,
                                    activeGummies[static_cast<size_t>(index)].gummies,
                                    [&] { ExpandPool(type, PoolGrowth); });
    if (!gummy) return nullptr;
    // ResetData left this true if the gummy was collected in its last use, and CollectGummy would
    // ignore it.
    gummy->isCollected = false;
    gummy->gameObject().SetActive(true);
    gummy->Init();
    // A fish cookie the heroine ran past goes back to the pool still a fish; the
    // next tile must get the sweet it asks for, not a cookie worth seven of them.
    if (gummy->isFish) {
        gummy->isFish = false;
        if (gummy->gummyRenderer) gummy->gummyRenderer->sprite = gummy->startSprite;
    }
    return gummy;
}

void GummyController::ReturnToPool(Gummy* gummy) {
    int index = FindGummyIndex(gummy->type);
    if (index < 0) return;
    PickupPool::Return(activeGummies[static_cast<size_t>(index)].gummies,
                       inactiveGummies[static_cast<size_t>(index)].gummies, gummy);
}

int GummyController::ScoreFor(GummyType type, float scoreModifier, int passiveAddition) {
    const GummyRule& rule = RuleOf(type);
    // Single precision, truncated toward zero: 50000 x 1.3f gives 64999.
    int points = static_cast<int>(static_cast<float>(rule.points) * scoreModifier);
    // The addition comes after the truncation and is not scaled: 100 points at 1.5 with an
    // addition of 20 give 170.
    return IsSweet(type) ? points + passiveAddition : points;
}

int GummyController::CoinsFor(GummyType type, float coinModifier) {
    const GummyRule& rule = RuleOf(type);
    // Truncated toward zero as in ScoreFor: 5 coins at 1.5 give 7.
    return static_cast<int>(static_cast<float>(rule.coins) * coinModifier);
}

void GummyController::CollectGummy(Gummy* gummy, float scoreModifier, float coinModifier) {
    if (!gummy || gummy->isCollected) return;
    // Replaces the caller's score modifier instead of multiplying it; coinModifier stays as
    // passed.
    if (TempData::bonusTimeActive) scoreModifier = 1.5f;
    // Tested before the kind, because a fish keeps the type it was spawned with. It pays one flat
    // value, without the modifiers, coins or mission progress.
    if (gummy->isFish) {
        int value = CharacterData::Instance ? CharacterData::Instance->CatPickupScoreMultiplier()
                                            : CharacterData::CatPickupScoreMultiplierForLevel(1);
        TempData::SetScoreThisRun(SaturatingAdd(TempData::ScoreThisRun(), value));
        GameAudioPlayer::PlaySweetPickup();
    } else {
        const GummyRule& rule = RuleOf(gummy->type);
        if (gummy->IsCoin()) {
            int coins = CoinsFor(gummy->type, coinModifier);
            PlayerInventory::Add(PlayerInventory::coins, coins);
            TempData::SetCoinsThisRun(SaturatingAdd(TempData::CoinsThisRun(), coins, 0));
            if (coinCollected) coinCollected(gummy->transform().position());
            // Coins score as well as pay, but take no passive addition.
            TempData::SetScoreThisRun(SaturatingAdd(TempData::ScoreThisRun(), ScoreFor(gummy->type, scoreModifier, 0)));
            RunMissions::Add(rule.firstMission);
        } else {
            TempData::SetScoreThisRun(SaturatingAdd(
                TempData::ScoreThisRun(), ScoreFor(gummy->type, scoreModifier, TempData::CurrentPassiveScoreAddition())));
            // A sweet advances two missions, the one for its own kind and the one for sweets in
            // general; a coin advances only its own.
            RunMissions::Add(rule.firstMission);
            RunMissions::Add(MissionType::CollectSweets);
        }
        rule.sound();
    }
    // Has to follow the scoring, which still needs isFish. It also sets isCollected, so a second
    // touch during the sparkle fade is ignored.
    gummy->ResetData();
    gummy->PlayCollectGummyEffect();
}

void GummyController::OnUpdate() {
    // A gummy may return itself to the pool while the lists are walked.
    updating_.clear();
    for (auto& holder : activeGummies) updating_.insert(updating_.end(), holder.gummies.begin(), holder.gummies.end());
    Gummy::Frame frame = Gummy::ReadFrame();
    // The frame is passed by reference, so the magnet target found by the first pulled gummy
    // serves the rest.
    for (Gummy* gummy : updating_) gummy->OnUpdate(frame);
}

void GummyController::ClearGameGummies() {
    std::vector<Gummy*> live;
    // Copied first, because DestroyGummy takes each gummy out of the active list it came from.
    for (auto& holder : activeGummies) live.insert(live.end(), holder.gummies.begin(), holder.gummies.end());
    for (Gummy* gummy : live) gummy->DestroyGummy();
    // DestroyGummy leaves isCollected and isFish as they were, so the waiting gummies are cleared
    // here, including those that were already pooled.
    for (auto& holder : inactiveGummies) {
        for (Gummy* gummy : holder.gummies) {
            gummy->isMagnetized = false;
            gummy->isCollected = false;
            if (gummy->isFish) {
                gummy->isFish = false;
                gummy->Init();
                if (gummy->gummyRenderer) gummy->gummyRenderer->sprite = gummy->startSprite;
            }
            gummy->gameObject().SetActive(false);
        }
    }
    // Hides children of the controller that are still shown, whether or not a list holds them.
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().activeSelf()) child->gameObject().SetActive(false);
    }
}
