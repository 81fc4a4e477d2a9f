// Sound through SDL_mixer: one mixer channel per audio source, so sources play side by
// side and a new clip on one source cuts only that one. Clips (OGG or WAV) are loaded on
// their first play and kept by file. Volume 0..1 maps to the mixer's 0..128.
#pragma once

#include "core/Audio.h"

#include <map>
#include <memory>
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

private:
    MixerAudio() = default;
    bool valid(int channel) const;
    Mix_Chunk* chunkFor(const AudioClip& clip);

    int channels_ = 0;          // ids handed out so far: 0 .. channels_-1
    std::vector<int> free_;     // closed ids, reused first
    std::vector<bool> open_;
    std::map<std::string, Mix_Chunk*> chunks_; // null: the file failed; not retried
};

} // namespace ld
