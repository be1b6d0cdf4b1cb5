/*
 * Encodes a stereo float mix into an in-memory Ogg Vorbis stream with libvorbis's
 * variable-bit-rate mode. The three header packets are flushed onto pages of their own first;
 * samples then go in 4096 frames at a time, and after each chunk every finished block is analysed,
 * packed and paged into the same buffer. All encoder state is set up at the start and cleared in
 * reverse order.
 */
#include "content/music/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace content::music {

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOgg(const Stereo& mix, int rate, float quality,
               const std::vector<std::pair<std::string, std::string>>& comments, std::vector<uint8_t>& out,
               std::string& error) {
  out.clear();
  vorbis_info info;
  vorbis_info_init(&info);
  // Two channels, matching the left and right signals copied in below.
  if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "libvorbis refuses the rate or the quality";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const auto& [tag, value] : comments) vorbis_comment_add_tag(&comment, tag.c_str(), value.c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x51525A4C);  // fixed: the same file every time
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

  const size_t total = mix.Size();
  size_t at = 0;
  bool ended = false;
  while (!ended) {
    // at only grows by chunk, so total - at never wraps; once every frame is in, chunk is 0 and
    // the end of the stream is signalled.
    const size_t chunk = std::min<size_t>(4096, total - at);
    if (chunk == 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(chunk));
      // Planar input: buffer[0] takes the left channel, buffer[1] the right.
      std::copy_n(mix.left.begin() + std::ptrdiff_t(at), chunk, buffer[0]);
      std::copy_n(mix.right.begin() + std::ptrdiff_t(at), chunk, buffer[1]);
      vorbis_analysis_wrote(&dsp, int(chunk));
      at += chunk;
    }
    // Drains every block the encoder can finish with the samples given so far.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(page, out);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Without this, a pass with chunk 0 that produced no end-of-stream page would repeat the end
    // signal forever.
    if (chunk == 0 && !ended) {
      // libvorbis wrote every block; whatever is left goes out as the last page
      while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);
      ended = true;
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace content::music
