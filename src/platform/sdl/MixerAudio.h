// Sound through SDL_mixer: one mixer channel per audio source, so sources play side by
// side and a new clip on one source cuts only that one. Volume 0..1 maps to the mixer's
// 0..128.
//
// Clips (OGG or WAV) are decoded when they are played. A decoded clip costs its whole
// length in samples (a spoken line of five seconds near 1 MB, a music track several), so
// once a clip has stopped it is kept only while the clips stopped since take less than
// idleBytes, the least lately played going first: short sounds played again and again
// stay decoded, a spoken line or a music track left behind goes, and is decoded again
// when it is next played.
#pragma once

#include "core/Audio.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace ld {

class MixerAudio : public AudioBackend {
public:
    // The mixer on the system's sound device; SilentAudio when there is none (or it
    // cannot be opened), so a missing sound card never stops the game.
    static std::unique_ptr<AudioBackend> open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int openChannel() override;
    void closeChannel(int channel) override;
    // A clip without a file, or one that cannot be loaded, only stops the channel.
    void play(int channel, const AudioClip& clip, float volume, bool loop) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void pauseAll() override;
    void resumeAll() override;

    // True while the mixer plays something on the channel.
    bool channelPlaying(int channel) const;
    // Whether the file's clip is decoded now, and the bytes of all decoded clips.
    bool holds(const std::string& file) const;
    size_t decodedBytes() const;

    size_t idleBytes = size_t{2} << 20;

private:
    MixerAudio() = default;
    bool valid(int channel) const;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    bool inUse(const Mix_Chunk* chunk) const;
    // Frees stopped clips beyond idleBytes (the ones played last stay).
    void releaseStopped();

    int channels_ = 0;          // ids handed out so far: 0 .. channels_-1
    std::vector<int> free_;     // closed ids, reused first
    std::vector<bool> open_;
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::uint64_t played = 0; // when it was last played, counted in plays
    };
    std::map<std::string, Clip> chunks_;
    std::set<std::string> failed_; // not tried again
    std::uint64_t plays_ = 0;
};

} // namespace ld
