/*
 * Vorbis encoding through libvorbisenc and whole-file decoding through vorbisfile, both in
 * memory.
 */
#include "sound/OggFile.h"

#include <cstring>
#include <vorbis/vorbisenc.h>

// Follows fread: it returns whole items, not bytes, and 0 at the end of the data, which vorbisfile
// takes as end of file. The test for a zero size also guards the division at the end.
size_t COggFile::MemoryRead(void* destination, size_t size, size_t count, void* source)
{
    STOggMemorySource* src = static_cast<STOggMemorySource*>(source);
    if (!src || !src->data || src->position >= src->size || size == 0)
        return 0;
    size_t bytes = size * count;
    const size_t left = src->size - src->position;
    // With 10 bytes left, a request for 4096 items of size 1 copies 10 and returns 10.
    if (bytes > left)
        bytes = left;
    std::memcpy(destination, src->data + src->position, bytes);
    src->position += bytes;
    return bytes / size;
}

ov_callbacks COggFile::MemoryCallbacks()
{
    ov_callbacks callbacks;
    callbacks.read_func = &COggFile::MemoryRead;
    // Without a seek function vorbisfile treats the source as a plain stream and reads it forward
    // only; without a close function the memory stays with the caller.
    callbacks.seek_func = nullptr;
    callbacks.close_func = nullptr;
    callbacks.tell_func = nullptr;
    return callbacks;
}

namespace
{
// The page only points into libogg's own buffers, which later calls reuse, so its bytes are copied
// out at once.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<uint8_t> COggFile::Encode(const int16_t* pcm, size_t frames, int channels,
                                      int frequency, float quality)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, frequency, quality) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "mrvn_content");

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);

    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4d52564e);

    ogg_packet header, headerComment, headerCode;
    // Vorbis needs these three packets first and in this order: identification, comment,
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);

    ogg_page page;
    // Flushing, unlike pageout, also writes pages that are not full. That closes the headers off,
    // so the audio begins on a fresh page as the format demands.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    const size_t chunk = 4096;
    size_t done = 0;
    bool endOfStream = false;
    while (!endOfStream)
    {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass finds 0 left and ends the
        // stream. Empty input ends it on the first pass.
        const size_t n = frames - done < chunk ? frames - done : chunk;
        if (n == 0)
        {
            // Writing zero samples tells the encoder that the input is over. It then marks the
            // last packet, and the page carrying that mark ends the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            // Splits the interleaved input into one array per channel: in stereo, frame 3 of
            // channel 1 is value 7. Dividing by 32768 maps the 16-bit range to -1.0 up to just
            // under 1.0.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = pcm[(done + i) * size_t(channels) + size_t(c)] / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        // One write may complete no block or several, so everything that is ready is drained
        // before more goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        endOfStream = true;
                }
            }
        }
    }

    // Torn down in reverse order of setup; the info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool COggFile::Decode(const void* data, size_t size, STOggPcm& out)
{
    STOggMemorySource source;
    source.data = static_cast<const uint8_t*>(data);
    source.size = size;
    OggVorbis_File file;
    // The file keeps a pointer to source, which therefore has to live until ov_clear. A failed
    // open needs no ov_clear.
    if (!data || ov_open_callbacks(&source, &file, nullptr, 0, MemoryCallbacks()) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1)
    {
        ov_clear(&file);
        return false;
    }
    // Collected in a local and moved to out only at the end, so a failure halfway leaves the
    // caller's data as it was.
    STOggPcm pcm;
    pcm.channels = info->channels;
    pcm.frequency = int(info->rate);
    char block[16384];
    int section = 0;
    for (;;)
    {
        // Asks for little-endian, 16-bit, signed samples. The result is a byte count and may be
        // far less than the block holds.
        const long got = ov_read(&file, block, sizeof(block), 0, 2, 1, &section);
        if (got == 0)
            break;
        // A hole is a gap in the data, not the end: decoding goes on behind it, while other
        // negative results give up.
        if (got == OV_HOLE)
            continue;
        if (got < 0)
        {
            ov_clear(&file);
            return false;
        }
        const int16_t* s = reinterpret_cast<const int16_t*>(block);
        // Bytes to values: 4096 bytes are 2048 samples, or 1024 stereo frames.
        pcm.samples.insert(pcm.samples.end(), s, s + got / 2);
    }
    ov_clear(&file);
    out = std::move(pcm);
    return true;
}
