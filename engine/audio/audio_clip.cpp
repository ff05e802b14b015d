/*
 * Turns sound files into shared clips and works out their playing time from the file bytes alone,
 * without decoding. LoadFile reads the whole file, ReadAudioFileInfo picks the WAV or Ogg parser
 * by the leading signature, and the facts found are copied into the clip. Only then, and only if
 * the current mixer isn't silent, is the mixer asked to decode samples from the same path. A
 * failure at any of these stages logs a warning and yields a null clip.
 */
#include "engine/audio/audio_clip.hpp"

#include <cstdint>
#include <cstring>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"

namespace engine {
namespace {

// Reads little-endian, whatever the machine's own order: bytes 44 AC 00 00 give 0xAC44, or 44100.
// The unsigned char casts stop a byte of 0x80 or more from being sign-extended over the higher
// bits. Callers check that the bytes exist.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
uint64_t U64(const std::string& b, size_t at) {
    return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}

AudioFileInfo Fail(std::string why) {
    AudioFileInfo info;
    info.error = std::move(why);
    return info;
}

AudioFileInfo ReadWav(const std::string& b) {
    AudioFileInfo info;
    uint16_t blockAlign = 0;
    // The chunks start after the 12 bytes of "RIFF", the file size and "WAVE".
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = U32(b, at + 4);
        // The chunk's fields begin 8 bytes in, after its name and size. A fmt chunk cut short is
        // passed over, so blockAlign stays 0 and a later data chunk is refused.
        if (b.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= b.size()) {
            info.channels = U16(b, at + 10);
            info.frequency = static_cast<int>(U32(b, at + 12));
            blockAlign = U16(b, at + 20);
        } else if (b.compare(at, 4, "data") == 0) {
            // Both values divide below. A rate too large for int turns negative and is refused
            // here too.
            if (blockAlign == 0 || info.frequency <= 0) return Fail("data before a valid fmt chunk");
            // A truncated file plays what it holds.
            uint64_t bytes = std::min<uint64_t>(size, b.size() - (at + 8));
            // blockAlign is the size of one sample for all channels together. With 16-bit stereo
            // at 44100 Hz it is 4, so 176400 bytes are 44100 frames, or 1 second. The whole-number
            // division drops a partial last frame.
            info.lengthSeconds = static_cast<double>(bytes / blockAlign) / info.frequency;
            info.ok = info.channels > 0;
            if (!info.ok) return Fail("no channels");
            return info;
        }
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail("no data chunk");
}

AudioFileInfo ReadOgg(const std::string& b) {
    // The first page carries the identification header: 0x01 "vorbis", version,
    // channels, rate. The last page's granule position is the stream's sample count.
    if (b.size() < 58) return Fail("too short");
    // Byte 26 counts the entries of the segment table, and the packet follows that table: with one
    // entry it starts at 28.
    size_t segments = static_cast<unsigned char>(b[26]);
    size_t packet = 27 + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0)
        return Fail("not an Ogg Vorbis stream");
    AudioFileInfo info;
    info.channels = static_cast<unsigned char>(b[packet + 11]);
    info.frequency = static_cast<int>(U32(b, packet + 12));
    if (info.channels <= 0 || info.frequency <= 0) return Fail("bad identification header");
    // Searched from the end, so only the last page header is read and the pages between are
    // skipped.
    size_t last = b.rfind("OggS");
    if (last == std::string::npos || last + 14 > b.size()) return Fail("no last page");
    uint64_t granule = U64(b, last + 6);
    // All bits set means that no packet ends on this page, so it gives no sample count.
    if (granule == ~0ull) return Fail("unfinished last page");
    info.lengthSeconds = static_cast<double>(granule) / info.frequency;
    info.ok = true;
    return info;
}

}  // namespace

AudioFileInfo ReadAudioFileInfo(const std::string& bytes) {
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return ReadWav(bytes);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes);
    return Fail("neither WAV nor Ogg");
}

AudioClipRef AudioClip::Load(const std::string& contentRelative) {
    return LoadFile(Files::ContentPath(contentRelative), contentRelative);
}

AudioClipRef AudioClip::LoadFile(const std::string& path, const std::string& name) {
    auto bytes = Files::ReadText(path);
    if (!bytes) {
        Log::Warning("AudioClip:: Missing clip " + name);
        return nullptr;
    }
    AudioFileInfo info = ReadAudioFileInfo(*bytes);
    if (!info.ok) {
        Log::Warning("AudioClip:: Unreadable clip " + name + ": " + info.error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->length_ = static_cast<float>(info.lengthSeconds);
    clip->channels_ = info.channels;
    clip->frequency_ = info.frequency;
    AudioMixer& mixer = Audio::Mixer();
    // With a silent mixer the clip is still returned, with its length but no samples, so sources
    // can keep time with it.
    if (!mixer.silent()) {
        clip->samples_ = mixer.LoadSamples(path);
        if (!clip->samples_) {
            Log::Warning("AudioClip:: Cannot decode clip " + name);
            return nullptr;
        }
    }
    return clip;
}

AudioClipRef AudioClip::CreateSilent(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    // A negative length becomes 0. Channels and frequency keep the defaults of the class.
    clip->length_ = lengthSeconds < 0 ? 0 : lengthSeconds;
    return clip;
}

}  // namespace engine
