// The SDL_mixer backend: silence when the device is missing, and one channel per source
// when there is one (SDL's dummy driver stands in for a sound card).
#include "DrawFixture.h"

#include "core/Log.h"
#include "platform/sdl/MixerAudio.h"

#include <cstdint>
#include <fstream>

using namespace ld;
using namespace ld::test;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
void writeWav(const std::string& path, float seconds) {
    const std::uint32_t rate = 22050, n = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>((i % 50 < 25) ? 1000 : -1000));
}

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~EnvVar() {
        if (old_.empty()) ::unsetenv(name_);
        else ::setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

TEST(MixerAudio, FallsBackToSilenceWithoutADevice) {
    EnvVar driver("SDL_AUDIODRIVER", "no-such-sound-driver");
    std::vector<std::string> log;
    logging::setSink([&](const std::string& l) { log.push_back(l); });
    auto audio = MixerAudio::open();
    logging::setSink(nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.size(), 1u);
    const int a = audio->openChannel(), b = audio->openChannel();
    EXPECT_NE(a, b);
    AudioClip clip{"c", "/no/such/file.ogg", 1};
    audio->play(a, clip, 1, false);
    audio->stop(a);
}

TEST(MixerAudio, EachSourceHasItsOwnChannel) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    const std::string longFile = dir.file("long.wav"), shortFile = dir.file("short.wav");
    writeWav(longFile, 3);
    writeWav(shortFile, 0.02f);
    auto backend = MixerAudio::open();
    auto* mixer = dynamic_cast<MixerAudio*>(backend.get());
    if (!mixer) GTEST_SKIP() << "the dummy sound driver did not open";

    // More channels than the mixer starts with, so that it has to grow.
    std::vector<int> ch;
    for (int i = 0; i < 12; ++i) ch.push_back(mixer->openChannel());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ch[i], i);

    const AudioClip music{"music", longFile, 3}, voice{"voice", longFile, 3}, tick{"tick", shortFile, 0.02f};
    mixer->play(ch[0], music, 0.5f, true);
    mixer->play(ch[11], voice, 1, false);
    EXPECT_TRUE(mixer->channelPlaying(ch[0]));
    EXPECT_TRUE(mixer->channelPlaying(ch[11]));

    // A new clip on one source cuts only that one.
    mixer->play(ch[11], tick, 1, false);
    EXPECT_TRUE(mixer->channelPlaying(ch[0]));
    mixer->stop(ch[11]);
    EXPECT_FALSE(mixer->channelPlaying(ch[11]));
    EXPECT_TRUE(mixer->channelPlaying(ch[0]));

    // Looping keeps a short clip going.
    mixer->play(ch[5], tick, 1, true);
    SDL_Delay(150);
    EXPECT_TRUE(mixer->channelPlaying(ch[5]));

    // A missing file stops the channel; volumes out of range are clamped.
    mixer->play(ch[5], AudioClip{"gone", dir.file("gone.ogg"), 1}, 1, false);
    EXPECT_FALSE(mixer->channelPlaying(ch[5]));
    mixer->setVolume(ch[0], 7);
    mixer->setVolume(ch[0], -1);

    // A closed channel is silent, ignores calls, and its id is handed out again.
    mixer->closeChannel(ch[0]);
    EXPECT_FALSE(mixer->channelPlaying(ch[0]));
    mixer->play(ch[0], music, 1, false);
    EXPECT_FALSE(mixer->channelPlaying(ch[0]));
    EXPECT_EQ(mixer->openChannel(), ch[0]);
    mixer->play(-1, music, 1, false);
    mixer->play(99, music, 1, false);
}

} // namespace

namespace {

// Stopped clips go beyond the mixer's allowance, the ones played last staying; a playing
// clip stays however large it is, and a clip that went plays again when asked.
TEST(MixerAudio, StoppedClipsAreFreedAndDecodedAgain) {
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    const std::string music = dir.file("music.wav"), line = dir.file("line.wav"), tick = dir.file("tick.wav");
    writeWav(music, 3);
    writeWav(line, 1);
    writeWav(tick, 0.02f);
    auto backend = MixerAudio::open();
    auto* mixer = dynamic_cast<MixerAudio*>(backend.get());
    if (!mixer) GTEST_SKIP() << "the dummy sound driver did not open";
    const int a = mixer->openChannel(), b = mixer->openChannel();

    mixer->play(a, AudioClip{"music", music, 3}, 1, true);
    const size_t musicBytes = mixer->decodedBytes();
    mixer->idleBytes = musicBytes / 100; // room for the tick only
    mixer->play(b, AudioClip{"line", line, 1}, 1, false);
    EXPECT_TRUE(mixer->holds(music) && mixer->holds(line));

    // The line stops: the next clip makes it go, while the music plays on.
    mixer->stop(b);
    mixer->play(b, AudioClip{"tick", tick, 0.02f}, 1, false);
    EXPECT_FALSE(mixer->holds(line));
    EXPECT_TRUE(mixer->holds(music));
    EXPECT_TRUE(mixer->channelPlaying(a));

    // The tick ends by itself and, small, stays decoded when the next clip starts.
    for (int i = 0; i < 100 && mixer->channelPlaying(b); ++i) SDL_Delay(10);
    ASSERT_FALSE(mixer->channelPlaying(b));
    mixer->play(b, AudioClip{"line", line, 1}, 1, false);
    EXPECT_TRUE(mixer->holds(tick));
    EXPECT_TRUE(mixer->holds(line));
    EXPECT_TRUE(mixer->channelPlaying(b));

    // The music gives way to the line once it stops; the line, playing, stays.
    mixer->stop(a);
    EXPECT_FALSE(mixer->holds(music));
    EXPECT_TRUE(mixer->channelPlaying(b));
    mixer->play(a, AudioClip{"music", music, 3}, 1, true);
    EXPECT_TRUE(mixer->channelPlaying(a));
}

} // namespace
