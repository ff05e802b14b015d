#pragma once
// The soak: hours of play compressed into a headless run. With the autoplay at the
// controls it pauses and resumes, restarts, leaves runs for the menus, changes
// mode and heroine, and opens and closes the level editor, on a seeded schedule.
// Every time it is back at the menus it counts the live objects, the heap in use
// and the open file handles; at the end they must not have grown past the first
// tenth's (the warm-up's) values.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"

class SoakDriver : public engine::Behaviour<SoakDriver> {
public:
    struct Sample {
        double seconds;
        long long objects;
        long long heapBytes;
        int fileHandles;
    };

    float soakSeconds = 120;  // of game time

    void Update() override;

    struct Verdict {
        bool judged = false;  // enough samples to say
        bool flat = false;
        Sample warmLow{}, warmHigh{}, lateLow{}, lateHigh{};
    };
    // Flat: the later samples' floor stays near the warm-up's (a leak lifts it),
    // their peaks within a loose bound, and no file handle more.
    static Verdict Judge(const std::vector<Sample>& samples, double played);

    // One line of figures; 0 when everything stayed flat, 1 otherwise.
    static int Report(std::string& line);
    static Sample Measure(double seconds);

private:
    void Act();
    float nextActionAt_ = 10;
    float resumeAt_ = -1;
    float returnFromEditorAt_ = -1;
    float sampleAt_ = -1;  // a second after reaching the menus, when the run's objects are gone
    int actions_ = 0;

    static inline std::vector<Sample> samples_;
    static inline int pauses_ = 0, restarts_ = 0, exits_ = 0, editorVisits_ = 0, modeChanges_ = 0;
    static inline double played_ = 0;
};
