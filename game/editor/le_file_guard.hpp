#pragma once
// Keeps the designer's work safe between saves: the window title marks unsaved
// changes, closing the window with them asks first, a recovery file in the user
// data folder holds them after each minute of changes (and is offered back after
// a crash), and level files changed on disk by someone else are reloaded, asking
// first when that would drop unsaved changes.
#include <string>

#include "engine/platform/file_watch.hpp"
#include "engine/scene/component.hpp"

class LEMain;

class LEFileGuard : public engine::Behaviour<LEFileGuard> {
public:
    static inline LEFileGuard* Instance = nullptr;
    // Unsaved work is written this long after the first change not yet written.
    static constexpr double kAutosaveSeconds = 60.0;
    // How often the level files are looked at, in real seconds.
    static constexpr double kWatchSeconds = 1.0;
    static constexpr const char* kTitle = "Cranky Nanu Frenzy Level Editor";

    LEFileGuard() = default;
    LEFileGuard(const LEFileGuard&) : engine::Behaviour<LEFileGuard>() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The window's close: quits at once without unsaved changes, else asks.
    void OnCloseRequested();
    // The title for the document's state: "... - <content folder> *" when unsaved.
    std::string Title() const;
    std::string RecoveryPath() const;
    // Writes the recovery file now; false when it could not.
    bool WriteRecovery();
    // Looks at the level files now (the frame's poll does it each second).
    void CheckFilesOnDisk();

private:
    LEMain* Main() const;
    void OfferRecovery();
    void RemoveRecovery();
    void Reload();

    std::string gameTitle_;
    std::string shownTitle_;
    engine::FileWatch watch_;
    double nextWatch_ = 0;
    double pendingSince_ = -1;  // real time of the first change not in the recovery file
    uint64_t writtenVersion_ = 0;
    bool recoveryWritten_ = false;
    bool asking_ = false;
    bool discarded_ = false;  // closing without saving, as the designer chose
    int savedToken_ = 0, loadedToken_ = 0;
};
