#pragma once
// FFmpeg's libraries, opened when the first video is opened rather than
// linked: libavcodec alone brings some forty codec libraries of its own whose
// loading would cost every scene of the app about eight megabytes, videos or
// not. The calls are FFmpeg's own, through a table: ffmpeg::Get()->avformat_open_input(...).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace lumo::ffmpeg {

// The functions the video decoder calls, by library.
#define LUMO_FFMPEG_UTIL(X) \
  X(av_strerror) X(av_malloc) X(av_freep) X(av_dict_set) X(av_dict_free) X(av_frame_alloc) X(av_frame_free) \
  X(av_log_set_level)
#define LUMO_FFMPEG_CODEC(X) \
  X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2) X(avcodec_free_context) \
  X(avcodec_send_packet) X(avcodec_receive_frame) X(avcodec_flush_buffers) X(av_packet_alloc) X(av_packet_free) \
  X(av_packet_unref) X(av_packet_move_ref)
#define LUMO_FFMPEG_FORMAT(X) \
  X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info) X(avformat_close_input) \
  X(av_find_best_stream) X(av_read_frame) X(av_seek_frame) X(av_guess_frame_rate) X(avio_open2) X(avio_read) \
  X(avio_closep) X(avio_alloc_context) X(avio_context_free)
#define LUMO_FFMPEG_SWR(X) X(swr_alloc_set_opts2) X(swr_init) X(swr_free) X(swr_get_out_samples) X(swr_convert)
#define LUMO_FFMPEG_SWS(X) X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)

struct Api {
#define LUMO_FFMPEG_FIELD(name) decltype(&::name) name = nullptr;
  LUMO_FFMPEG_UTIL(LUMO_FFMPEG_FIELD)
  LUMO_FFMPEG_CODEC(LUMO_FFMPEG_FIELD)
  LUMO_FFMPEG_FORMAT(LUMO_FFMPEG_FIELD)
  LUMO_FFMPEG_SWR(LUMO_FFMPEG_FIELD)
  LUMO_FFMPEG_SWS(LUMO_FFMPEG_FIELD)
#undef LUMO_FFMPEG_FIELD
};

// The libraries, opened on the first call (any thread). Null when they
// cannot be opened; `error` then says why.
const Api* Get(std::string* error = nullptr);

}  // namespace lumo::ffmpeg
