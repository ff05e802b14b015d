/*
 * Checks that channels, rate and length can be read from the bytes of an audio file, using WAV
 * data built in memory by Wav() and Put() and one real Ogg file, and that bad bytes are reported
 * as a failure. The last test goes through AudioClip::LoadFile() to see what a caller and the log
 * get.
 */
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace {

// Appends the low bytes of v, lowest first, as WAV stores its numbers: 44100 (0xAC44) in two bytes
// becomes 44 AC.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV of the given length; a "LIST" chunk before "fmt " as some
// editors write, so the reader has to walk the chunks.
std::string Wav(int channels, int rate, int frames, bool extraChunk) {
    std::string s = "RIFF";
    // The RIFF size stays 0, so the good cases also need a reader that does not go by it.
    Put(s, 0, 4);
    s += "WAVE";
    if (extraChunk) {
        s += "LIST";
        // The size counts the five letters but not the padding byte; a reader that moves on by 5
        // instead of 6 would miss "fmt ".
        Put(s, 5, 4);
        s += "abcde";
        s.push_back('\0');  // padding to an even size
    }
    s += "fmt ";
    Put(s, 16, 4);
    Put(s, 1, 2);
    Put(s, channels, 2);
    Put(s, rate, 4);
    Put(s, rate * channels * 2, 4);
    Put(s, channels * 2, 2);
    Put(s, 16, 2);
    s += "data";
    Put(s, frames * channels * 2, 4);
    s.append(static_cast<size_t>(frames * channels * 2), '\0');
    return s;
}

TEST(AudioFileInfo, ReadsLengthAndFormatFromHeaders) {
    struct Case {
        const char* label;
        std::string bytes;
        bool ok;
        int channels;
        double seconds;
    };
    std::string truncated = Wav(1, 8000, 8000, false);
    // The header still promises 16000 bytes; 8000 remain, which is 4000 mono frames of 2 bytes, or
    // 0.5 s at 8000 Hz.
    truncated.resize(truncated.size() - 4000 * 2);  // half the samples are missing
    const Case cases[] = {
        {"mono wav", Wav(1, 22050, 11025, false), true, 1, 0.5},
        {"stereo wav after a LIST chunk", Wav(2, 44100, 44100, true), true, 2, 1.0},
        {"truncated wav plays what it holds", truncated, true, 1, 0.5},
        {"garbage", std::string("not audio at all, really"), false, 0, 0},
        {"empty", std::string(), false, 0, 0},
        {"ogg page without vorbis", std::string("OggS") + std::string(80, '\0'), false, 0, 0},
    };
    for (const Case& c : cases) {
        auto info = engine::ReadAudioFileInfo(c.bytes);
        EXPECT_EQ(info.ok, c.ok) << c.label << ": " << info.error;
        if (!c.ok) continue;
        EXPECT_EQ(info.channels, c.channels) << c.label;
        EXPECT_NEAR(info.lengthSeconds, c.seconds, 1e-6) << c.label;
    }
}

TEST(AudioFileInfo, OggLengthMatchesTheStream) {
    // The slide loop is exactly 1.2 s of 44.1 kHz mono.
    auto bytes = engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/audio/slide_loop.ogg");
    ASSERT_TRUE(bytes);
    auto info = engine::ReadAudioFileInfo(*bytes);
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frequency, 44100);
    // One sample either way is allowed; 1.2 s is 52920 of them.
    EXPECT_NEAR(info.lengthSeconds, 1.2, 1.0 / 44100);
}

TEST(AudioClipLoad, AnUnreadableFileIsANullClipWithOneLogLine) {
    engine::Log::SetQuiet(true);
    testing_support::TempDir dir;
    // The file exists and begins with the Ogg mark, so this takes the unreadable path, not the
    // missing one.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(dir.File("broken.ogg"), "OggS but nothing else"));
    engine::LogCapture log;
    EXPECT_EQ(engine::AudioClip::LoadFile(dir.File("broken.ogg"), "audio/broken.ogg"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("AudioClip:: Unreadable clip audio/broken.ogg"));
}

}  // namespace
