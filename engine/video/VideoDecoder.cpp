#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>

#include "engine/audio/AudioFeed.h"
#include "engine/core/Workers.h"
#include "engine/video/FfmpegLibrary.h"

namespace lumo {

namespace {

constexpr int kRate = 44100;

// The table of FFmpeg's functions; the decoder's thread checks it is there first.
const ffmpeg::Api& F() { return *ffmpeg::Get(); }

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  F().av_strerror(code, text, sizeof text);
  return text;
}

constexpr int64_t kMaxFileBytes = int64_t{512} << 20;

// A file downloaded whole, read by the demuxer as if from disk.
struct Memory {
  const std::vector<uint8_t>* bytes = nullptr;
  int64_t pos = 0;
  static int Read(void* opaque, uint8_t* buf, int size) {
    auto* m = static_cast<Memory*>(opaque);
    const int64_t left = static_cast<int64_t>(m->bytes->size()) - m->pos;
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buf, m->bytes->data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
  }
  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(opaque);
    const int64_t size = static_cast<int64_t>(m->bytes->size());
    if (whence & AVSEEK_SIZE) return size;
    int64_t to = offset;
    if ((whence & 3) == SEEK_CUR) to = m->pos + offset;
    if ((whence & 3) == SEEK_END) to = size + offset;
    if (to < 0 || to > size) return -1;
    m->pos = to;
    return to;
  }
};

// Owners of the FFmpeg objects of one open address: the demuxer, and the
// decoders of its picture and (when there is one) its sound.
struct Input {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;  // the picture
  AVCodecContext* audio = nullptr;  // the sound, or null
  AVIOContext* io = nullptr;
  Memory memory;
  int stream = -1;
  int audioStream = -1;
  ~Input() {
    if (!ffmpeg::Get()) return;  // nothing was made without the libraries
    F().avcodec_free_context(&codec);
    F().avcodec_free_context(&audio);
    F().avformat_close_input(&format);
    if (io) {
      F().av_freep(&io->buffer);
      F().avio_context_free(&io);
    }
  }
};

int Interrupted(void* flag) { return *static_cast<const volatile bool*>(flag) ? 1 : 0; }

bool IsPlaylist(const std::string& url) {
  const std::string path = url.substr(0, url.find_first_of("?#"));
  return path.size() >= 5 && path.compare(path.size() - 5, 5, ".m3u8") == 0;
}

bool IsNetwork(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// One GET of the whole file: the picture and the sound are then read from
// memory, so a play costs one request and a seek none.
std::string Download(const std::string& url, const volatile bool* stop, std::vector<uint8_t>& bytes) {
  AVIOInterruptCB cb{Interrupted, const_cast<bool*>(stop)};
  AVDictionary* options = nullptr;
  F().av_dict_set(&options, "rw_timeout", "15000000", 0);  // 15 s without a byte ends the read
  F().av_dict_set(&options, "seekable", "0", 0);
  AVIOContext* io = nullptr;
  int rc = F().avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &cb, &options);
  F().av_dict_free(&options);
  if (rc < 0) return "cannot open " + url + ": " + AvError(rc);
  std::vector<uint8_t> chunk(1 << 16);
  while (true) {
    rc = F().avio_read(io, chunk.data(), static_cast<int>(chunk.size()));
    if (rc == AVERROR_EOF || rc == 0) break;
    if (rc < 0) {
      F().avio_closep(&io);
      return "the video " + url + " was cut short: " + AvError(rc);
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + rc);
    if (static_cast<int64_t>(bytes.size()) > kMaxFileBytes) {
      F().avio_closep(&io);
      return "the video " + url + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    }
  }
  F().avio_closep(&io);
  return "";
}

// The decoder of the best stream of `type`; "" on success, or when an
// optional stream is not there (`index` then stays -1).
std::string OpenCodec(Input& in, AVMediaType type, const std::string& url, AVCodecContext** ctx, int* index,
                      bool required) {
  const AVCodec* codec = nullptr;
  const int found = F().av_find_best_stream(in.format, type, -1, -1, &codec, 0);
  if (found < 0 || !codec) return required ? url + " has no " + (type == AVMEDIA_TYPE_VIDEO ? "picture" : "sound") : "";
  *ctx = F().avcodec_alloc_context3(codec);
  F().avcodec_parameters_to_context(*ctx, in.format->streams[found]->codecpar);
  (*ctx)->thread_count = 1;  // one core: the app's frame loop has the others
  if (const int rc = F().avcodec_open2(*ctx, codec, nullptr); rc < 0) {
    F().avcodec_free_context(ctx);
    return "cannot decode " + url + ": " + AvError(rc);
  }
  *index = found;
  return "";
}

// Opens `url` (or the downloaded `bytes`), its picture's decoder and, when it
// has sound, its sound's; "" on success. A sound that cannot be decoded
// leaves the video without sound.
std::string Open(const std::string& url, const std::vector<uint8_t>* bytes, const volatile bool* stop, Input& in) {
  in.format = F().avformat_alloc_context();
  in.format->interrupt_callback.callback = Interrupted;
  in.format->interrupt_callback.opaque = const_cast<bool*>(stop);
  if (bytes) {
    in.memory.bytes = bytes;
    auto* buffer = static_cast<uint8_t*>(F().av_malloc(1 << 16));
    in.io = F().avio_alloc_context(buffer, 1 << 16, 0, &in.memory, &Memory::Read, nullptr, &Memory::Seek);
    in.format->pb = in.io;
    in.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  }
  AVDictionary* options = nullptr;
  F().av_dict_set(&options, "rw_timeout", "15000000", 0);  // 15 s without a byte ends a network read
  int rc = F().avformat_open_input(&in.format, bytes ? nullptr : url.c_str(), nullptr, &options);
  F().av_dict_free(&options);
  if (rc < 0) return "cannot open " + url + ": " + AvError(rc);
  if ((rc = F().avformat_find_stream_info(in.format, nullptr)) < 0) return "cannot read the streams of " + url + ": " + AvError(rc);
  if (std::string why = OpenCodec(in, AVMEDIA_TYPE_VIDEO, url, &in.codec, &in.stream, true); !why.empty()) return why;
  OpenCodec(in, AVMEDIA_TYPE_AUDIO, url, &in.audio, &in.audioStream, false);
  return "";
}

// Packets read and not decoded yet, for one stream.
struct Packets {
  std::deque<AVPacket*> queue;
  int64_t bytes = 0;
  ~Packets() {
    if (!queue.empty()) Clear();  // only packets made with the libraries there
  }
  void Push(AVPacket* from) {
    AVPacket* p = F().av_packet_alloc();
    F().av_packet_move_ref(p, from);
    bytes += p->size;
    queue.push_back(p);
  }
  AVPacket* Front() const { return queue.front(); }
  void Pop() {
    AVPacket* p = queue.front();
    bytes -= p->size;
    F().av_packet_free(&p);
    queue.pop_front();
  }
  void Clear() {
    while (!queue.empty()) Pop();
  }
  bool empty() const { return queue.empty(); }
};

}  // namespace

// What the opening job hands the two threads, and the packets the reader
// hands the decoder (under the decoder's mutex).
struct VideoDecoder::Opening {
  std::vector<uint8_t> bytes;  // the whole file, when it came over the network
  Input video;
  VideoInfo info;
  std::string failed;
  Packets pictures, sounds;
  bool readEnd = false;     // the demuxer had nothing more (since the last seek)
  uint64_t readSerial = 0;  // the seek the queued packets come after
};

VideoDecoder::VideoDecoder(std::string url, bool convert)
    : url_(std::move(url)), convert_(convert), opened_(std::make_unique<Opening>()) {
  // Opening (the libraries, the download of a file, the streams) is a job of
  // the engine's workers, handed in now, so that the scripted driver's time
  // waits for it as it waits for other work the app needs. The decoding
  // thread waits for it too, and the destructor for that thread.
  opening_ = Workers::Start([this] { Open(*opened_); });
  thread_ = std::thread([this] { Run(); });
  reader_ = std::thread([this] { Read(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  idle_->Poke();
  if (reader_.joinable()) reader_.join();
  if (thread_.joinable()) thread_.join();
}

VideoDecoder::State VideoDecoder::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}
std::string VideoDecoder::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}
VideoInfo VideoDecoder::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}
std::shared_ptr<AudioFeed> VideoDecoder::sound() const {
  std::lock_guard lock(mutex_);
  return feed_;
}
int64_t VideoDecoder::NextIndex() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() || seekTo_ >= 0 ? -1 : queue_.front().index;
}
bool VideoDecoder::Pop(VideoFrame& out) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty() || seekTo_ >= 0) return false;
    out = std::move(queue_.front());
    queue_.pop_front();
  }
  wake_.notify_all();
  idle_->Poke();
  return true;
}
bool VideoDecoder::ended() const {
  std::lock_guard lock(mutex_);
  return eof_ && queue_.empty() && seekTo_ < 0;
}
void VideoDecoder::Seek(int64_t frame) {
  {
    std::lock_guard lock(mutex_);
    seekTo_ = std::max<int64_t>(frame, 0);
    ++seekSerial_;
    queue_.clear();
    eof_ = false;
    // The sound goes to the same time at once (its clock reads it); what the
    // thread writes before it has gone there is dropped by the new epoch.
    if (feed_ && info_.frameRate > 0)
      seekEpoch_ = feed_->Flush(std::llround(static_cast<double>(seekTo_) / info_.frameRate * kRate));
  }
  wake_.notify_all();
  idle_->Poke();
}
int64_t VideoDecoder::decoded() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

void VideoDecoder::Fail(std::string why) {
  std::lock_guard lock(mutex_);
  state_ = State::Failed;
  error_ = std::move(why);
}

void VideoDecoder::Open(Opening& o) {
  // The libraries are opened here, off the main thread, by the first video.
  std::string missing;
  if (!ffmpeg::Get(&missing)) {
    o.failed = "FFmpeg's libraries are not there: " + missing;
    return;
  }
  // FFmpeg's own chatter stays out of the app's output; a failure is told by
  // the player's log line with its reason.
  F().av_log_set_level(AV_LOG_FATAL);
  const volatile bool* stop = &stop_;
  const bool whole = IsNetwork(url_) && !IsPlaylist(url_);
  if (whole) {
    if (std::string why = Download(url_, stop, o.bytes); !why.empty()) {
      o.failed = why;
      return;
    }
  }
  Input& video = o.video;
  VideoInfo& info = o.info;
  if (std::string why = ::lumo::Open(url_, whole ? &o.bytes : nullptr, stop, video); !why.empty()) {
    o.failed = why;
    return;
  }
  AVStream* vs = video.format->streams[video.stream];
  info.width = video.codec->width;
  info.height = video.codec->height;
  const AVRational rate = F().av_guess_frame_rate(video.format, vs, nullptr);
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
  if (video.format->duration > 0) info.duration = static_cast<double>(video.format->duration) / AV_TIME_BASE;
  if (vs->duration > 0) info.duration = static_cast<double>(vs->duration) * av_q2d(vs->time_base);
  info.frameCount = vs->nb_frames > 0 ? vs->nb_frames : static_cast<int64_t>(std::llround(info.duration * info.frameRate));
  info.hasAudio = video.audio != nullptr;
}

// The reader: packets of both tracks into their queues, a little ahead of
// the decoder; a seek goes to the key frame before its frame. A live stream's
// reads wait for its next piece here, while the decoder goes on with what
// came.
void VideoDecoder::Read() {
  while (!opening_->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Opening& o = *opened_;
  if (!o.failed.empty()) return;
  Input& in = o.video;
  AVStream* st = in.format->streams[in.stream];
  const double tb = av_q2d(st->time_base);
  const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  const double fps = o.info.frameRate;
  AVPacket* packet = F().av_packet_alloc();
  std::unique_lock lock(mutex_);
  while (true) {
    const auto wanted = [&] {
      if (o.readEnd || o.pictures.bytes + o.sounds.bytes >= kMaxQueuedBytes) return false;
      return o.pictures.queue.size() < kPacketsAhead || (in.audio && o.sounds.queue.size() < kPacketsAhead);
    };
    wake_.wait(lock, [&] { return stop_ || seekSerial_ != o.readSerial || wanted(); });
    if (stop_) break;
    if (seekSerial_ != o.readSerial) {
      const uint64_t serial = seekSerial_;
      const int64_t ts = start + static_cast<int64_t>(static_cast<double>(seekTo_) / fps / tb);
      lock.unlock();
      F().av_seek_frame(in.format, in.stream, ts, AVSEEK_FLAG_BACKWARD);
      lock.lock();
      o.pictures.Clear();
      o.sounds.Clear();
      o.readEnd = false;
      o.readSerial = serial;
      wake_.notify_all();
      idle_->Poke();
      continue;
    }
    const uint64_t serial = o.readSerial;
    lock.unlock();
    const int rc = F().av_read_frame(in.format, packet);
    lock.lock();
    if (seekSerial_ == serial) {  // else a seek came meanwhile: the packet is from before it
      if (rc < 0) o.readEnd = true;  // the end, or a read that failed: what came is played
      else if (packet->stream_index == in.stream) o.pictures.Push(packet);
      else if (packet->stream_index == in.audioStream && in.audio) o.sounds.Push(packet);
      wake_.notify_all();
      idle_->Poke();
    }
    F().av_packet_unref(packet);
  }
  lock.unlock();
  F().av_packet_free(&packet);
}

// The decoder: pictures into the frame queue, sound into the feed, each as
// far as it has room, from the packets the reader queued.
void VideoDecoder::Run() {
  while (!opening_->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Opening& o = *opened_;
  if (!o.failed.empty()) return Fail(o.failed);
  Input& in = o.video;
  const VideoInfo info = o.info;
  AVCodecContext* const audio = in.audio;
  std::shared_ptr<AudioFeed> feed = audio ? std::make_shared<AudioFeed>(kSoundAheadFrames) : nullptr;
  uint64_t epoch = feed ? feed->epoch() : 0;
  if (feed) {
    // Played sound wakes the decoder to fill the room it made.
    feed->SetOnRoom([idle = idle_] { idle->Poke(); });
  }
  {
    std::lock_guard lock(mutex_);
    info_ = info;
    feed_ = feed;
    state_ = State::Ready;
  }
  AVStream* st = in.format->streams[in.stream];
  const double tb = av_q2d(st->time_base);
  const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  const double zero = static_cast<double>(start) * tb;  // time 0 of the frames and of the sound, in seconds
  const double atb = audio ? av_q2d(in.format->streams[in.audioStream]->time_base) : 0;

  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  if (audio) {
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int rc = F().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kRate, &audio->ch_layout, audio->sample_fmt,
                                           audio->sample_rate, 0, nullptr);
    if (rc < 0 || F().swr_init(swr) < 0) F().swr_free(&swr);
  }
  AVFrame* frame = F().av_frame_alloc();
  AVFrame* heard = F().av_frame_alloc();
  uint64_t serial = 0;  // the seek decoded after
  int64_t skipUntil = 0;
  int64_t counted = 0;  // frames without time stamps are numbered in order
  bool afterSeek = false;
  bool videoFlushed = false, videoDone = false;
  bool soundFlushed = false, soundDone = !audio || !swr;
  if (soundDone && feed) feed->End(epoch);
  std::vector<int16_t> pcm;  // converted sound not yet in the feed
  std::size_t pcmAt = 0;
  int64_t soundNext = 0;  // the feed's frame the next sound written goes to
  bool aligning = true;   // the first sound after the start or a seek is put at its time

  // Queues one decoded frame (there is room: the loop looked).
  auto queueFrame = [&] {
    const int64_t pts = frame->best_effort_timestamp;
    int64_t index = pts != AV_NOPTS_VALUE ? static_cast<int64_t>(std::llround((pts - start) * tb * info.frameRate))
                                          : counted;
    // The pieces of an HLS stream may start a little before the end of the
    // one before (their sound's lead-in): frames keep the order they come in,
    // so none is taken for a frame already shown. A seek starts afresh.
    if (index < counted && !afterSeek) index = counted;
    afterSeek = false;
    counted = index + 1;
    if (index < skipUntil) return;
    VideoFrame out;
    out.index = index;
    if (convert_) {
      sws = F().sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     info.width, info.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      out.rgba.resize(static_cast<std::size_t>(info.width) * info.height * 4);
      uint8_t* dst[1] = {out.rgba.data()};
      int dstStride[1] = {info.width * 4};
      F().sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    }
    std::lock_guard lock(mutex_);
    ++decoded_;
    if (seekSerial_ == serial) queue_.push_back(std::move(out));  // else a seek came meanwhile: not wanted
  };

  // Converts one decoded piece of sound into `pcm`; the first after the start
  // or a seek loses what lies before the feed's position, or waits (silence)
  // for its own time.
  auto takeSound = [&] {
    const int room = F().swr_get_out_samples(swr, heard->nb_samples);
    pcm.assign(static_cast<std::size_t>(std::max(room, 0)) * 2, 0);
    uint8_t* outData = reinterpret_cast<uint8_t*>(pcm.data());
    const int got = F().swr_convert(swr, &outData, room, const_cast<const uint8_t**>(heard->extended_data), heard->nb_samples);
    pcm.resize(static_cast<std::size_t>(std::max(got, 0)) * 2);
    pcmAt = 0;
    const int64_t pts = heard->best_effort_timestamp;
    if (!aligning || pts == AV_NOPTS_VALUE || pcm.empty()) {
      aligning = aligning && pcm.empty();
      return;
    }
    const int64_t at = std::llround((static_cast<double>(pts) * atb - zero) * kRate);
    const auto frames = static_cast<int64_t>(pcm.size() / 2);
    if (at + frames <= soundNext) {
      pcm.clear();  // wholly before: the next piece may reach it
      return;
    }
    if (at < soundNext) pcm.erase(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(soundNext - at) * 2);
    if (at > soundNext) pcm.insert(pcm.begin(), static_cast<std::size_t>(std::min<int64_t>(at - soundNext, kRate)) * 2, 0);
    aligning = false;
  };

  // Takes the next packet of `queue` (under the lock), or null.
  auto take = [&](Packets& queue) -> AVPacket* {
    std::lock_guard lock(mutex_);
    if (queue.empty()) return nullptr;
    AVPacket* p = queue.queue.front();
    queue.bytes -= p->size;
    queue.queue.pop_front();
    wake_.notify_all();  // room for the reader
    return p;
  };

  while (true) {
    bool pictureRoom = false, readEnd = false, readerFull = false;
    uint64_t seen = 0;  // the wakes before this look at the work
    {
      std::lock_guard lock(idle_->mutex);
      seen = idle_->count;
    }
    {
      std::unique_lock lock(mutex_);
      // Everything decoded, or a seek the reader has not made yet: wait.
      wake_.wait(lock, [&] {
        return stop_ || (seekSerial_ != serial && o.readSerial == seekSerial_) ||
               (seekSerial_ == serial && !(videoDone && soundDone));
      });
      if (stop_) break;
      if (seekSerial_ != serial) {
        // The reader has gone to the seek's key frame: start afresh from it.
        serial = seekSerial_;
        const int64_t seek = seekTo_;
        if (feed) epoch = seekEpoch_;
        lock.unlock();
        F().avcodec_flush_buffers(in.codec);
        if (audio) F().avcodec_flush_buffers(audio);
        pcm.clear();
        pcmAt = 0;
        skipUntil = seek;
        afterSeek = true;
        videoFlushed = videoDone = soundFlushed = false;
        soundDone = !audio || !swr;
        soundNext = std::llround(static_cast<double>(seek) / info.frameRate * kRate);
        aligning = true;
        lock.lock();
        if (seekSerial_ == serial) seekTo_ = -1;
        continue;
      }
      pictureRoom = static_cast<int>(queue_.size()) < kQueueFrames;
      readEnd = o.readEnd;
      readerFull = o.pictures.bytes + o.sounds.bytes >= kMaxQueuedBytes;
    }
    bool worked = false;

    // The picture: a frame out of the decoder, or a packet into it.
    if (pictureRoom && !videoDone) {
      const int rc = F().avcodec_receive_frame(in.codec, frame);
      if (rc == 0) {
        queueFrame();
        worked = true;
      } else if (rc == AVERROR_EOF) {
        videoDone = true;
        std::lock_guard lock(mutex_);
        if (seekSerial_ == serial) eof_ = true;
        worked = true;
      } else if (AVPacket* p = take(o.pictures)) {
        F().avcodec_send_packet(in.codec, p);
        F().av_packet_free(&p);
        worked = true;
      } else if (readEnd && !videoFlushed) {
        F().avcodec_send_packet(in.codec, nullptr);
        videoFlushed = true;
        worked = true;
      }
    }

    // The sound: into the feed as far as it has room.
    if (feed && !soundDone && feed->room() > 0) {
      if (pcmAt < pcm.size()) {
        const int64_t n = feed->Write(pcm.data() + pcmAt, static_cast<int64_t>(pcm.size() - pcmAt) / 2, epoch);
        pcmAt += static_cast<std::size_t>(n) * 2;
        soundNext += n;
        worked = worked || n > 0;
      } else if (const int rc = F().avcodec_receive_frame(audio, heard); rc == 0) {
        takeSound();
        worked = true;
      } else if (rc == AVERROR_EOF) {
        soundDone = true;
        feed->End(epoch);
        worked = true;
      } else if (AVPacket* p = take(o.sounds)) {
        F().avcodec_send_packet(audio, p);
        F().av_packet_free(&p);
        worked = true;
      } else if (readEnd && !soundFlushed) {
        F().avcodec_send_packet(audio, nullptr);
        soundFlushed = true;
        worked = true;
      } else if (readerFull) {
        // The reader is full of pictures and no sound comes (a sound track
        // shorter than the video): the picture stops waiting for it.
        soundDone = true;
        feed->End(epoch);
        std::lock_guard lock(mutex_);
        o.sounds.Clear();
        worked = true;
      }
    }

    if (!worked) {
      // Nothing to do until a frame is taken, the reader brings packets, the
      // sound has played (each wakes the thread), or a seek or the end comes.
      std::unique_lock lock(idle_->mutex);
      idle_->wake.wait_for(lock, std::chrono::milliseconds(50), [&] { return idle_->count != seen; });
    }
  }
  if (feed) feed->SetOnRoom(nullptr);  // the feed may outlive the decoder (its clip)
  F().swr_free(&swr);
  F().sws_freeContext(sws);
  F().av_frame_free(&heard);
  F().av_frame_free(&frame);
}

}  // namespace lumo
