#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>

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

// Owners of the FFmpeg objects of one open address.
struct Input {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVIOContext* io = nullptr;
  Memory memory;
  int stream = -1;
  ~Input() {
    if (!ffmpeg::Get()) return;  // nothing was made without the libraries
    F().avcodec_free_context(&codec);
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

// Opens `url` (or the downloaded `bytes`) and the decoder of its best stream
// of `type`; "" on success.
std::string Open(const std::string& url, const std::vector<uint8_t>* bytes, AVMediaType type,
                 const volatile bool* stop, Input& in, bool required) {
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
  const AVCodec* codec = nullptr;
  in.stream = F().av_find_best_stream(in.format, type, -1, -1, &codec, 0);
  if (in.stream < 0) return required ? url + " has no " + (type == AVMEDIA_TYPE_VIDEO ? "picture" : "sound") : "";
  in.codec = F().avcodec_alloc_context3(codec);
  F().avcodec_parameters_to_context(in.codec, in.format->streams[in.stream]->codecpar);
  in.codec->thread_count = 1;  // one core: the app's frame loop has the others
  if ((rc = F().avcodec_open2(in.codec, codec, nullptr)) < 0) return "cannot decode " + url + ": " + AvError(rc);
  return "";
}

// The whole sound track as interleaved stereo 16-bit PCM at kRate.
std::string DecodeAudio(Input& in, const volatile bool* stop, std::vector<int16_t>& pcm) {
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* swr = nullptr;
  int rc = F().swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kRate, &in.codec->ch_layout, in.codec->sample_fmt,
                               in.codec->sample_rate, 0, nullptr);
  if (rc < 0 || F().swr_init(swr) < 0) {
    F().swr_free(&swr);
    return "cannot convert the sound";
  }
  AVPacket* packet = F().av_packet_alloc();
  AVFrame* frame = F().av_frame_alloc();
  auto drain = [&] {
    while (F().avcodec_receive_frame(in.codec, frame) == 0) {
      const int room = F().swr_get_out_samples(swr, frame->nb_samples);
      const std::size_t at = pcm.size();
      pcm.resize(at + static_cast<std::size_t>(room) * 2);
      uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + at);
      const int got = F().swr_convert(swr, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      pcm.resize(at + static_cast<std::size_t>(std::max(got, 0)) * 2);
    }
  };
  while (!*stop && F().av_read_frame(in.format, packet) >= 0) {
    if (packet->stream_index == in.stream && F().avcodec_send_packet(in.codec, packet) == 0) drain();
    F().av_packet_unref(packet);
  }
  F().avcodec_send_packet(in.codec, nullptr);
  drain();
  F().av_frame_free(&frame);
  F().av_packet_free(&packet);
  F().swr_free(&swr);
  return "";
}

}  // namespace

// What the opening job hands the decoding thread.
struct VideoDecoder::Opening {
  std::vector<uint8_t> bytes;  // the whole file, when it came over the network
  Input video;
  VideoInfo info;
  std::vector<int16_t> pcm;
  std::string failed;
};

VideoDecoder::VideoDecoder(std::string url, bool convert)
    : url_(std::move(url)), convert_(convert), opened_(std::make_unique<Opening>()) {
  // Opening (the libraries, the download, the streams, the whole sound track)
  // is a job of the engine's workers, handed in now, so that the scripted
  // driver's time waits for it as it waits for other work the app needs. The
  // decoding thread waits for it too, and the destructor for that thread.
  opening_ = Workers::Start([this] { Open(*opened_); });
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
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
std::vector<int16_t> VideoDecoder::TakeAudio() {
  std::lock_guard lock(mutex_);
  return std::move(audio_);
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
    queue_.clear();
    eof_ = false;
  }
  wake_.notify_all();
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
  const std::vector<uint8_t>* source = whole ? &o.bytes : nullptr;
  Input& video = o.video;
  VideoInfo& info = o.info;
  if (std::string why = ::lumo::Open(url_, source, AVMEDIA_TYPE_VIDEO, stop, video, true); !why.empty()) {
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
  // The sound first, whole: it is the clock the pictures follow.
  if (F().av_find_best_stream(video.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0) {
    Input audio;
    std::string why = ::lumo::Open(url_, source, AVMEDIA_TYPE_AUDIO, stop, audio, false);
    if (why.empty() && audio.codec) why = DecodeAudio(audio, stop, o.pcm);
    info.hasAudio = why.empty() && !o.pcm.empty();
  }
}

void VideoDecoder::Run() {
  while (!opening_->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Opening& o = *opened_;
  if (!o.failed.empty()) return Fail(o.failed);
  Input& video = o.video;
  const VideoInfo info = o.info;
  {
    std::lock_guard lock(mutex_);
    info_ = info;
    audio_ = std::move(o.pcm);
    state_ = State::Ready;
  }
  AVStream* st = video.format->streams[video.stream];

  SwsContext* sws = nullptr;
  AVPacket* packet = F().av_packet_alloc();
  AVFrame* frame = F().av_frame_alloc();
  const double tb = av_q2d(st->time_base);
  const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  int64_t skipUntil = 0;
  int64_t counted = 0;  // frames without time stamps are numbered in order
  bool afterSeek = false;
  bool draining = false;

  // Queues one decoded frame; false when the thread is to stop.
  auto queueFrame = [&]() -> bool {
    const int64_t pts = frame->best_effort_timestamp;
    int64_t index = pts != AV_NOPTS_VALUE ? static_cast<int64_t>(std::llround((pts - start) * tb * info.frameRate))
                                          : counted;
    // The pieces of an HLS stream may start a little before the end of the
    // one before (their sound's lead-in): frames keep the order they come in,
    // so none is taken for a frame already shown. A seek starts afresh.
    if (index < counted && !afterSeek) index = counted;
    afterSeek = false;
    counted = index + 1;
    if (index < skipUntil) return true;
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
    std::unique_lock lock(mutex_);
    ++decoded_;
    wake_.wait(lock, [&] { return stop_ || seekTo_ >= 0 || static_cast<int>(queue_.size()) < kQueueFrames; });
    if (stop_) return false;
    if (seekTo_ >= 0) return true;  // a seek came meanwhile: this frame is not wanted
    queue_.push_back(std::move(out));
    return true;
  };

  while (true) {
    int64_t seek = -1;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || seekTo_ >= 0 || !eof_; });
      if (stop_) break;
      seek = seekTo_;
    }
    if (seek >= 0) {
      const int64_t ts = start + static_cast<int64_t>(static_cast<double>(seek) / info.frameRate / tb);
      F().av_seek_frame(video.format, video.stream, ts, AVSEEK_FLAG_BACKWARD);
      F().avcodec_flush_buffers(video.codec);
      skipUntil = seek;
      afterSeek = true;
      draining = false;
      std::lock_guard lock(mutex_);
      if (seekTo_ == seek) seekTo_ = -1;
      continue;
    }
    bool keepGoing = true;
    if (!draining) {
      const int rc = F().av_read_frame(video.format, packet);
      if (rc < 0) {
        draining = true;
        F().avcodec_send_packet(video.codec, nullptr);
      } else {
        if (packet->stream_index == video.stream) F().avcodec_send_packet(video.codec, packet);
        F().av_packet_unref(packet);
      }
    }
    while (keepGoing && F().avcodec_receive_frame(video.codec, frame) == 0) keepGoing = queueFrame();
    if (!keepGoing) break;
    if (draining) {
      std::lock_guard lock(mutex_);
      if (seekTo_ < 0) eof_ = true;
    }
  }
  F().sws_freeContext(sws);
  F().av_frame_free(&frame);
  F().av_packet_free(&packet);
}

}  // namespace lumo
