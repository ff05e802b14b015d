#pragma once
// The six objective tables: missions, goals and stages of each heroine. Each is
// built on first use (its saved holders with it) and kept for the whole process,
// so pointers into them stay valid.
#include <array>
#include <map>
#include <vector>

#include "game/core/enums.hpp"
#include "game/core/singleton.hpp"
#include "game/progression/goal.hpp"
#include "game/progression/mission.hpp"
#include "game/progression/stage.hpp"

class LevelObjectiveData : public Singleton<LevelObjectiveData> {
public:
    static constexpr const char* kTypeName = "LevelObjectiveData";

    // Park: Cranky Nanu's missions; City: Wonder Nanu's. Filled as the tables are built.
    static inline std::map<EnvironmentType, std::vector<Mission>*> characterMissionArrays;

    static std::vector<Mission>& NanuMissions();
    static std::vector<Goal>& NanuGoals();
    static std::vector<Stage>& NanuStages();
    static std::vector<Mission>& WonderNanuMissions();
    static std::vector<Goal>& WonderNanuGoals();
    static std::vector<Stage>& WonderNanuStages();

    // The tables of an environment's heroine (City: Wonder Nanu, any other: Cranky Nanu).
    static std::vector<Mission>& MissionsFor(EnvironmentType env);
    static std::vector<Goal>& GoalsFor(EnvironmentType env);
    static std::vector<Stage>& StagesFor(EnvironmentType env);
    // The stage table's star thresholds alone (one, two, three), without its saved
    // scores: what the content check measures stages against.
    static std::vector<std::array<int, 3>> StarThresholdsFor(EnvironmentType env);

    static void InitNanuMissions();
    static void InitCrankyNanuGoals();
    static void InitNanuStages();
    static void InitWonderNanuMissions();
    static void InitWonderNanuGoals();
    static void InitWonderNanuStages();

    void InitNanuMissionsNonStatic();
    void InitCrankyNanuGoalsNonStatic();
    void InitNanuStagesNonStatic();
    void InitWonderNanuMissionsNonStatic();
    void InitWonderNanuGoalsNonStatic();
    void InitWonderNanuStagesNonStatic();

    // Forgets the tables (their in-memory progress with them); tests only, when
    // nothing points into them any more.
    static void ResetTablesForTests();

private:
    static inline std::vector<Mission> nanuMissions;
    static inline std::vector<Goal> nanuGoals;
    static inline std::vector<Stage> nanuStages;
    static inline std::vector<Mission> wonderNanuMissions;
    static inline std::vector<Goal> wonderNanuGoals;
    static inline std::vector<Stage> wonderNanuStages;
    static inline bool nanuMissionsLoaded = false;
    static inline bool nanuGoalsLoaded = false;
    static inline bool nanuStagesLoaded = false;
    static inline bool wonderNanuMissionsLoaded = false;
    static inline bool wonderNanuGoalsLoaded = false;
    static inline bool wonderNanuStagesLoaded = false;
};
