// Audio sources and the audio backend seam.
//
// The source keeps the exact state itself: a played clip counts as playing until its
// length has passed in unscaled time (or for ever while looping), whether or not a
// sound device exists. The backend only makes it audible: each source has its own
// channel, so two sources play at once and a new clip on one source cuts only that one.
#pragma once

#include "core/Component.h"
#include "core/Resources.h"

#include <memory>

namespace ld {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int openChannel() = 0;
    virtual void closeChannel(int channel) = 0;
    virtual void play(int channel, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    // The app left the foreground: every channel holds still until resumeAll.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

// No device: silent, but channels exist so that the sources behave the same.
class SilentAudio : public AudioBackend {
public:
    int openChannel() override { return next_++; }
    void closeChannel(int) override {}
    void play(int, const AudioClip&, float, bool) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}

private:
    int next_ = 0;
};

class AudioSource : public Component {
    LD_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the current clip from its beginning; without a clip it only stops.
    void play();
    void stop();
    bool isPlaying() const;
    float volume() const { return volume_; }
    void setVolume(float v);
    // Seconds since play() in unscaled time (0 when not playing).
    float playTime() const;

    void onAttach() override;
    void onDetach() override;
    void onOwnerActiveChanged(bool active) override;

private:
    int channel_ = -1;
    bool playing_ = false;
    double startedAt_ = 0;
    float volume_ = 1;
};

} // namespace ld
