#pragma once
// A running game picks up level files changed on disk (by the editor, a text
// editor, version control) at its next run start. A pair the loaders would
// refuse at a start (not JSON, no tiles) is not taken and the game keeps what it
// has; a pair being saved (the editor's marker or its half-written files) waits
// for the next run start.
#include <string>

#include "engine/platform/file_watch.hpp"
#include "engine/scene/component.hpp"

class LevelFilesWatcher : public engine::Behaviour<LevelFilesWatcher> {
public:
    static inline LevelFilesWatcher* Instance = nullptr;
    // How often the files are looked at while the game runs, in real seconds.
    static constexpr double kPollSeconds = 1.0;

    LevelFilesWatcher() = default;
    LevelFilesWatcher(const LevelFilesWatcher&) : engine::Behaviour<LevelFilesWatcher>() {}

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The files as they are now are the ones loaded (the scene start's load).
    void MarkLoaded();
    // At a run start: when the files changed, hands an acceptable pair to the
    // loaders. True when new files were taken.
    bool TakeChangedFiles();
    // The files changed since they were loaded (as last looked at).
    bool noticed() const { return noticed_; }

private:
    std::string folder_;
    engine::FileWatch watch_;
    double nextPoll_ = 0;
    bool noticed_ = false;
};
