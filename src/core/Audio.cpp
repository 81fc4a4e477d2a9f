/*
 * Judges playback by the engine's unscaled clock and passes each change on to a backend channel,
 * opened on attach, or at play if there was no engine then, and closed on detach.
 */
#include "core/Audio.h"

#include "core/Engine.h"

namespace ld {

// Channel and playing state are left out, so a copy starts silent and never shares the original's
// channel.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_) {}

AudioSource::~AudioSource() = default;

void AudioSource::onAttach() {
    if (auto* e = Engine::currentOrNull()) channel_ = e->audio().openChannel();
    if (playOnAwake && owner()->isLive() && owner()->activeInHierarchy()) play();
}

void AudioSource::onDetach() {
    // Stopping needs the channel number, so it comes before closing and the reset to -1.
    stop();
    if (auto* e = Engine::currentOrNull(); e && channel_ >= 0) e->audio().closeChannel(channel_);
    channel_ = -1;
}

void AudioSource::onOwnerActiveChanged(bool active) {
    if (!active) stop();
    else if (playOnAwake && !playing_) play();
}

void AudioSource::play() {
    auto* e = Engine::currentOrNull();
    if (!e) return;
    if (channel_ < 0) channel_ = e->audio().openChannel();
    e->audio().stop(channel_);
    playing_ = false;
    // The old sound has been stopped by now, so a source without a clip ends up silent.
    if (!clip) return;
    playing_ = true;
    startedAt_ = e->time().unscaledTime;
    e->audio().play(channel_, *clip, volume_, loop);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* e = Engine::currentOrNull(); e && channel_ >= 0) e->audio().stop(channel_);
}

bool AudioSource::isPlaying() const {
    // The flag stays set when a clip runs out, so the clock decides: a 2 s clip started at 10
    // counts as playing until 12.
    if (!playing_ || !clip) return false;
    if (loop) return true;
    auto* e = Engine::currentOrNull();
    return e && e->time().unscaledTime - startedAt_ < clip->length;
}

float AudioSource::playTime() const {
    auto* e = Engine::currentOrNull();
    return isPlaying() && e ? static_cast<float>(e->time().unscaledTime - startedAt_) : 0.0f;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* e = Engine::currentOrNull(); e && channel_ >= 0) e->audio().setVolume(channel_, volume_);
}

} // namespace ld
