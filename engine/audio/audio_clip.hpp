#pragma once
// A sound clip: a WAV or OGG Vorbis file of the content folder. Its length and
// format are read from the file itself, so a clip knows how long it plays even
// when no audio device is open; the decoded samples exist only with a device.
#include <memory>
#include <string>

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // "audio/jump_1.ogg" -> a clip, or nullptr (one log line) when the file is
    // missing or unreadable; a null clip plays nothing.
    static AudioClipRef Load(const std::string& contentRelative);
    static AudioClipRef LoadFile(const std::string& path, const std::string& name);
    // A clip without samples that "plays" for the given time: stand-ins and tests.
    static AudioClipRef CreateSilent(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // The mixer's decoded samples (opaque); null when running silent.
    void* samples() const { return samples_.get(); }

private:
    std::string name_;
    float length_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::shared_ptr<void> samples_;
};

// Format facts read from a file header (no decoding).
struct AudioFileInfo {
    bool ok = false;
    int channels = 0;
    int frequency = 0;
    double lengthSeconds = 0;
    std::string error;
};
// Parses a RIFF/WAVE or Ogg Vorbis file held in memory.
AudioFileInfo ReadAudioFileInfo(const std::string& bytes);

}  // namespace engine
