/*
 * Plays clips through OpenAL, to the system's output or into memory, with one source per voice and
 * one buffer per clip. Both open functions fill a Library step by step and hand it to the
 * constructor only once device and context exist. Play finds or uploads the buffer, ties a new
 * source to it and records a voice; later calls look that voice up by id. Update has to run
 * regularly, since it frees voices that ended by themselves. OpenAL acts on the current context,
 * so MakeCurrent comes before its calls.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/Assert.h"
#include "platform/Log.h"

namespace platform {

// Owns the device and its context. Either may still be null, so an open function that gives up
// halfway just returns and the destructor undoes what was done.
struct OpenAlAudioDevice::Library {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  Library() = default;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() {
    // The context goes before the device it was made on, and is unset first if current, because
    // OpenAL does not destroy a current context.
    if (context) {
      if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// The loopback functions are an extension: looked up at run time, not linked.
struct LoopbackFunctions {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

// Looks the functions up once and keeps the result. The set is whole or empty: if one is missing,
// all three come back null, so testing open alone is enough.
const LoopbackFunctions& Loopback() {
  static const LoopbackFunctions functions = [] {
    LoopbackFunctions f;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return f;
    f.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    f.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    f.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!f.open || !f.supported || !f.render) return LoopbackFunctions{};
    return f;
  }();
  return functions;
}

std::string DeviceName(ALCdevice* device) {
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

std::string ContextError(ALCdevice* device) {
  const ALCchar* text = alcGetString(device, alcGetError(device));
  return text ? text : "unknown error";
}

}  // namespace

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

/// With no sound card, OpenAL's ALSA probe and OpenAL itself each print their own lines on
/// stderr; the game says it once in its own words instead. OpenAL's level can still be
/// raised with ALSOFT_LOGLEVEL.
void QuietenSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // ALSA is OpenAL's to load; when it is not on this machine there is nothing to quieten.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
  // Left open: OpenAL uses the same copy of the library, which keeps the handler.
}

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
  // Has to come first: opening the device is what sets off the probing and its messages.
  QuietenSoundLibraries();
  auto library = std::make_unique<Library>();
  library->device = alcOpenDevice(nullptr);
  if (!library->device) {
    Log::Warning("[Audio] no sound device (OpenAL found no output); playing silent");
    return nullptr;
  }
  library->context = alcCreateContext(library->device, nullptr);
  if (!library->context) {
    Log::Warning("[Audio] no sound device (" + DeviceName(library->device) +
                 " refused a context: " + ContextError(library->device) + "); playing silent");
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(library), false));
}

bool OpenAlAudioDevice::LoopbackAvailable() { return Loopback().open != nullptr; }

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate) {
  PARKING_ASSERT(sampleRate > 0, "a loopback device was asked for with a sample rate of 0 or less");
  const LoopbackFunctions& loopback = Loopback();
  if (!loopback.open) {
    Log::Warning("[Audio] this OpenAL has no loopback output (ALC_SOFT_loopback)");
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  library->device = loopback.open(nullptr);
  if (!library->device || loopback.supported(library->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    Log::Warning("[Audio] OpenAL's loopback output cannot mix mono floats at " + std::to_string(sampleRate) + " Hz");
    return nullptr;
  }
  // A loopback context has no hardware to take its format from, so it is spelled out in pairs
  // ended by a 0. Render relies on it: one float for each frame.
  const ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
  library->context = alcCreateContext(library->device, attributes);
  if (!library->context) {
    Log::Warning("[Audio] OpenAL's loopback output refused a context: " + ContextError(library->device));
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(library), true));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Library> library, bool loopback)
    : library_(std::move(library)), loopback_(loopback), name_(DeviceName(library_->device)) {
  MakeCurrent();
  // Sounds are not placed in space: no fading with distance.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, effectiveGain());
  Log::Info("[Audio] playing through " + (name_.empty() ? std::string("OpenAL") : name_));
}

// Voices go before buffers, because OpenAL will not delete a buffer that a source still uses. The
// context and device follow, when library_ is destroyed after this body.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  MakeCurrent();
  for (Voice& voice : voices_) Release(voice);
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
}

void OpenAlAudioDevice::MakeCurrent() const {
  // Cheap when this is the only device, which is every run but some tests.
  if (alcGetCurrentContext() != library_->context) alcMakeContextCurrent(library_->context);
}

// Returns 0 when OpenAL refuses the clip; 0 is never the name of a real buffer. The cache holds
// clips weakly, so it keeps none alive. The context must already be current.
unsigned int OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto found = buffers_.find(clip.get()); found != buffers_.end()) {
    // Once the clip has expired no source can be using the buffer, since each voice holds its
    // clip, so it can be deleted here.
    if (!found->second.clip.expired()) return found->second.id;
    // A new clip at the address of one that is gone: the old buffer is stale.
    alDeleteBuffers(1, &found->second.id);
    buffers_.erase(found);
  }
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  // OpenAL refuses empty data; one silent frame plays as nothing just the same.
  static const std::int16_t kSilentFrame[2] = {0, 0};
  const bool empty = clip->samples().empty();
  const void* data = empty ? kSilentFrame : clip->samples().data();
  // In bytes, not samples: 1000 samples give 2000. An empty clip sends 2 bytes for mono and 4 for
  // stereo, hence the two entries in the silent frame.
  const auto bytes = static_cast<ALsizei>(empty ? clip->channels() * sizeof(std::int16_t)
                                                : clip->samples().size() * sizeof(std::int16_t));
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data, bytes, clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_.emplace(clip.get(), Buffer{id, clip});
  return id;
}

VoiceId OpenAlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return kNoVoice;
  // Ended voices count until Update removes them, so the limit can be met while fewer than 64 are
  // heard.
  if (voices_.size() >= kMaxVoices) {
    Log::Warning("[Audio] all " + std::to_string(kMaxVoices) + " voices are busy; '" + clip->name() +
                 "' is not played");
    return kNoVoice;
  }
  MakeCurrent();
  const ALuint buffer = BufferFor(clip);
  if (buffer == 0) {
    Log::Warning("[Audio] OpenAL could not take the clip '" + clip->name() + "'; it is not played");
    return kNoVoice;
  }
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("[Audio] OpenAL has no free source; '" + clip->name() + "' is not played");
    return kNoVoice;
  }
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, std::clamp(settings.volume, 0.0f, 1.0f));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);

  Voice voice;
  voice.id = NewVoiceId();
  voice.source = source;
  // Keeps the clip, and so its cached buffer, alive even if the caller lets go while it plays.
  voice.clip = std::move(clip);
  // A pitch of 0 or below, say -0.5, is stored as 0 and starts the voice held: its source is ready
  // but not played until SetPitch raises the pitch.
  voice.pitch = std::max(settings.pitch, 0.0f);
  voice.held = voice.pitch <= 0.0f;
  if (!voice.held) {
    alSourcef(source, AL_PITCH, voice.pitch);
    alSourcePlay(source);
  }
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  auto found = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (found == voices_.end()) return;
  MakeCurrent();
  Release(*found);
  voices_.erase(found);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  MakeCurrent();
  alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  // An ended voice must be left alone: marked as held, it would count as playing again and Update
  // would no longer remove it.
  if (!v || !Playing(*v)) return;
  MakeCurrent();
  v->pitch = std::max(pitch, 0.0f);
  if (v->pitch <= 0.0f) {
    if (!v->held) alSourcePause(v->source);
    v->held = true;
    return;
  }
  // Set before resuming, so nothing is heard at the pitch from before the pause.
  alSourcef(v->source, AL_PITCH, v->pitch);
  if (v->held) {
    alSourcePlay(v->source);  // resumes a paused source where it was
    v->held = false;
  }
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  MakeCurrent();
  alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Playing(*v);
}

// Gives the place in the clip, not the time since Play: a looping voice goes back to 0 at each
// pass, and pitch 2 covers two seconds of clip in one.
double OpenAlAudioDevice::PlaybackTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !Playing(*v)) return 0.0;
  MakeCurrent();
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioDevice::Update(double realDeltaSeconds) {
  PARKING_ASSERT(realDeltaSeconds >= 0.0, "the audio device was updated with a negative time step");
  (void)realDeltaSeconds;  // OpenAL keeps its own time
  MakeCurrent();
  // Voices first, buffers second: removing a voice may drop the last hold on its clip, and the
  // clip's buffer can then go in this same call.
  std::erase_if(voices_, [this](Voice& v) {
    if (Playing(v)) return false;
    Release(v);
    return true;
  });
  std::erase_if(buffers_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    alDeleteBuffers(1, &entry.second.id);
    return true;
  });
}

void OpenAlAudioDevice::Render(std::span<float> out) {
  PARKING_ASSERT(loopback_,
                 "Render was called on a device that plays to speakers; only a loopback device renders into memory");
  if (!loopback_ || out.empty()) return;
  MakeCurrent();
  // OpenAL counts frames here, which equal floats because the device is mono: 441 floats at 44100
  // Hz move the voices on by 10 ms.
  Loopback().render(library_->device, out.data(), static_cast<ALCsizei>(out.size()));
}

void OpenAlAudioDevice::OnMasterGainChanged() {
  MakeCurrent();
  alListenerf(AL_GAIN, effectiveGain());
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId voice) {
  return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

// The pointer goes into voices_, so it is good only until Play, Stop or Update changes the vector.
const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(VoiceId voice) const {
  auto found = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return found == voices_.end() ? nullptr : &*found;
}

// A held voice answers at once because its source may not have been started yet, a state that
// OpenAL reports as neither playing nor paused.
bool OpenAlAudioDevice::Playing(const Voice& voice) const {
  if (voice.held) return true;
  MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Takes the buffer off the source so that it can be deleted later. The entry stays in voices_ for
// the caller to erase.
void OpenAlAudioDevice::Release(Voice& voice) {
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  alDeleteSources(1, &voice.source);
  voice.source = 0;
}

}  // namespace platform
