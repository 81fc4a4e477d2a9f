/*
 * Plays clips through SDL_mixer, using the mixer's own channel numbers as ids and a map of decoded
 * chunks keyed by file name. A play halts the channel, finds or decodes the chunk, starts it and
 * then trims the chunks no channel is using; a stop trims as well. The object owns the chunks, so
 * one is freed only when no channel plays it or after all channels have been halted.
 */
#include "platform/sdl/MixerAudio.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ld {

std::unique_ptr<AudioBackend> MixerAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        debugLog(std::string("sound: no sound device (") + SDL_GetError() + "), playing silently");
        return std::make_unique<SilentAudio>();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        debugLog(std::string("sound: cannot open the sound device (") + Mix_GetError() + "), playing silently");
        // Mix_QuerySpec returns how often the device is open, so the decoders are unloaded only
        // when no other user of the mixer is left.
        if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    return std::unique_ptr<AudioBackend>(new MixerAudio());
}

void MixerAudio::pauseAll() { Mix_Pause(-1); }

void MixerAudio::resumeAll() { Mix_Resume(-1); }

MixerAudio::~MixerAudio() {
    // Channels stop before their chunks are freed, and the chunks go before the device closes.
    Mix_HaltChannel(-1);
    for (auto& [file, clip] : chunks_) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::valid(int channel) const {
    return channel >= 0 && channel < channels_ && open_[static_cast<size_t>(channel)];
}

int MixerAudio::openChannel() {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = channels_++;
        open_.push_back(false);
        // An argument of -1 only asks for the count. The mixer is never shrunk here, as that would
        // cut off the channels above the new count.
        if (Mix_AllocateChannels(-1) < channels_) Mix_AllocateChannels(channels_);
    }
    open_[static_cast<size_t>(id)] = true;
    // A reused id would otherwise keep the volume its last owner set.
    Mix_Volume(id, MIX_MAX_VOLUME);
    return id;
}

void MixerAudio::closeChannel(int channel) {
    if (!valid(channel)) return;
    Mix_HaltChannel(channel);
    open_[static_cast<size_t>(channel)] = false;
    free_.push_back(channel);
}

Mix_Chunk* MixerAudio::chunkFor(const AudioClip& clip) {
    if (clip.file.empty() || failed_.count(clip.file)) return nullptr;
    auto it = chunks_.find(clip.file);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
        if (!chunk) {
            debugLog("sound: cannot load " + clip.file + ": " + Mix_GetError());
            failed_.insert(clip.file);
            return nullptr;
        }
        it = chunks_.emplace(clip.file, Clip{chunk, 0}).first;
    }
    it->second.played = ++plays_;
    return it->second.chunk;
}

// The mixer still names a channel's last chunk after it has ended, so the pointer alone does not
// prove use.
bool MixerAudio::inUse(const Mix_Chunk* chunk) const {
    // A paused channel counts as playing too.
    for (int ch = 0; ch < channels_; ++ch)
        if (Mix_GetChunk(ch) == chunk && Mix_Playing(ch) != 0) return true;
    return false;
}

void MixerAudio::releaseStopped() {
    std::vector<std::pair<std::uint64_t, std::string>> stopped;
    for (const auto& [file, clip] : chunks_)
        if (!inUse(clip.chunk)) stopped.emplace_back(clip.played, file);
    std::sort(stopped.begin(), stopped.end(), std::greater<>());
    size_t kept = 0;
    for (const auto& [played, file] : stopped) {
        auto it = chunks_.find(file);
        // Freed clips stay in the total, so once one goes over, all older ones go too: with 2 MiB
        // allowed and clips of 1.5, 1 and 0.4 MiB, newest first, the totals are 1.5, 2.5 and 2.9,
        // and only the first is kept.
        kept += it->second.chunk->alen;
        if (kept <= idleBytes) continue;
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
}

bool MixerAudio::holds(const std::string& file) const { return chunks_.count(file) > 0; }

size_t MixerAudio::decodedBytes() const {
    size_t sum = 0;
    for (const auto& [file, clip] : chunks_) sum += clip.chunk->alen;
    return sum;
}

void MixerAudio::play(int channel, const AudioClip& clip, float volume, bool loop) {
    if (!valid(channel)) return;
    Mix_HaltChannel(channel);
    if (Mix_Chunk* chunk = chunkFor(clip)) {
        setVolume(channel, volume);
        Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    }
    // Once it plays, so that it is not among the stopped clips however large it is.
    releaseStopped();
}

void MixerAudio::stop(int channel) {
    if (!valid(channel)) return;
    Mix_HaltChannel(channel);
    releaseStopped();
}

void MixerAudio::setVolume(int channel, float volume) {
    if (!valid(channel)) return;
    const float v = volume > 0 ? std::min(volume, 1.0f) : 0.0f; // NaN is silence
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

bool MixerAudio::channelPlaying(int channel) const { return valid(channel) && Mix_Playing(channel) != 0; }

} // namespace ld
