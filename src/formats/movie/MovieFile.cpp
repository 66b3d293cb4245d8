/*
 * Opens a movie held in memory through FFmpeg and gives its pictures by time and its sound as one
 * block of 16-bit samples. MovieBytesOf gathers the bytes, with a movie atom from a resource fork
 * put in front where one is needed, and Open builds the demuxer and decoders over them. Pictures
 * pass from the decoder to pending, then to candidate, then converted into frame_. Picture and
 * sound share one demuxer with one position, so soundTrack moves it and sets the picture track
 * back to the start when done.
 */
#include "formats/movie/MovieFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formats/movie/AppleDouble.h"
#include "formats/movie/LibAvMovie.h"

namespace kl {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// The demuxers a game's movie may need: QuickTime and what QuickTime played.
constexpr const char* kDemuxers = "mov,mp4,m4a,3gp,3g2,mj2,avi,mpeg,mpegts,mpegvideo,mp3,wav,aiff,dv,flv";
// Bounds the stated size and that of each frame whose size differs, so one picture takes at most
// 8192 x 8192 x 4 bytes, or 256 MiB.
constexpr int kMaxSide = 8192;

// libavutil's words for an error ("Invalid data found when processing input").
std::string AvError(int code) {
    // Takes its own hold on the libraries, and falls back to the bare number when they are absent
    // or have no words for the code.
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    const LibAvHold<LibAvMovie> av = LoadLibAvMovie();
    if (!av || av->strerror(code, buf, sizeof buf) < 0) std::snprintf(buf, sizeof buf, "error %d", code);
    return buf;
}

}  // namespace

// The FFmpeg side of one open movie, and the owner of the objects behind its raw pointers. FFmpeg
// keeps the address of this struct for its read callbacks, so it must stay where it was made.
struct MovieFile::Impl {
    const LibAvHold<LibAvMovie> held;  // the libraries stay while the movie is open
    // Refers into held and so must be declared after it: members are initialised in the order of
    // declaration.
    const LibAvMovie& av;
    MovieBytes bytes;
    // The reading position in head followed by data, taken as one file.
    uint64_t at = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vdec = nullptr;
    AVCodecContext* adec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* candidate = nullptr;  // the last frame at or before the time asked
    AVFrame* pending = nullptr;    // decoded, not yet due
    // candidateFirst marks a candidate that is the first frame since the start or the last seek.
    // Nothing earlier is to be had from there, so frameAt does not seek again for a time before
    // it.
    bool havePending = false, haveCandidate = false, candidateFirst = false;
    bool videoEnded = false;
    // Times are in seconds from the start of the track. lastPts and frameStep give a time to
    // frames that carry none; the step of 0.1 holds unless the track states a frame rate.
    double pendingPts = 0, candidatePts = 0, lastPts = -1, frameStep = 0.1;
    // The palette of a palettised picture track: the demuxer sends it with
    // the first packet only, so it goes again with the first packet after a
    // seek (or after a pass that read that packet for the sound).
    std::string palette;
    bool paletteSent = false;
    bool readAny = false;  // the demuxer is no longer at its start

    void notePalette(const AVPacket* p) {
        size_t size = 0;
        // Only a palette of the full size is kept, since sendVideo copies exactly AVPALETTE_SIZE
        // bytes out of it.
        const uint8_t* pal = av.packet_get_side_data(p, AV_PKT_DATA_PALETTE, &size);
        if (pal && size == AVPALETTE_SIZE) palette.assign(reinterpret_cast<const char*>(pal), size);
    }
    void sendVideo(AVPacket* p) {
        notePalette(p);
        size_t size = 0;
        // A packet that brings its own palette keeps it; the stored one is added only to the first
        // packet after a start or a seek.
        if (!palette.empty() && !paletteSent && !av.packet_get_side_data(p, AV_PKT_DATA_PALETTE, &size)) {
            if (uint8_t* to = av.packet_new_side_data(p, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE))
                std::memcpy(to, palette.data(), AVPALETTE_SIZE);
        }
        paletteSent = true;
        // The result is not looked at: after a packet the decoder refuses, decodeNextVideoFrame
        // simply goes on to the next.
        av.codec->send_packet(vdec, p);
    }

    Impl(LibAvHold<LibAvMovie> h, MovieBytes b) : held(std::move(h)), av(*held), bytes(std::move(b)) {}
    // Runs before the members are destroyed, so held still keeps the libraries loaded for these
    // calls. The demuxer is closed before io, which it reads through.
    ~Impl() {
        if (sws) av.scale_free(sws);
        if (candidate) av.codec->frame_free(&candidate);
        if (pending) av.codec->frame_free(&pending);
        if (packet) av.codec->packet_free(&packet);
        if (vdec) av.codec->free_context(&vdec);
        if (adec) av.codec->free_context(&adec);
        if (fmt) av.close_input(&fmt);
        if (io) {
            // FFmpeg may have replaced the buffer that Open allocated, so the one io holds now is
            // freed, and before io itself goes.
            av.free(io->buffer);
            av.io_free(&io);
        }
    }

    // Copies across the seam between the two parts: with a head of 1000 bytes, the position at 990
    // and 50 wanted, the first turn takes 10 from head and the second 40 from data. A short count
    // is returned near the end, and AVERROR_EOF once nothing is left.
    int read(uint8_t* out, int n) {
        const uint64_t size = bytes.size();
        if (at >= size) return AVERROR_EOF;
        int done = 0;
        while (done < n && at < size) {
            size_t k;
            if (at < bytes.head.size()) {
                k = std::min<size_t>(size_t(n - done), bytes.head.size() - size_t(at));
                std::memcpy(out + done, bytes.head.data() + at, k);
            } else {
                const size_t off = size_t(at - bytes.head.size());
                k = std::min<size_t>(size_t(n - done), bytes.data->size() - off);
                std::memcpy(out + done, bytes.data->data() + off, k);
            }
            done += int(k);
            at += k;
        }
        return done;
    }
    int64_t seek(int64_t offset, int whence) {
        const int64_t size = int64_t(bytes.size());
        // A question about the size, not a move: the position stays as it is.
        if (whence & AVSEEK_SIZE) return size;
        int64_t to;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: to = offset; break;
            case SEEK_CUR: to = int64_t(at) + offset; break;
            case SEEK_END: to = size + offset; break;
            default: return -1;
        }
        // The end itself is a valid position, where the next read reports the end. A refused seek
        // leaves the position unchanged.
        if (to < 0 || to > size) return -1;
        at = uint64_t(to);
        return to;
    }
    // FFmpeg calls plain functions, so these two turn the pointer given to io_alloc back into the
    // object.
    static int Read(void* self, uint8_t* out, int n) { return static_cast<Impl*>(self)->read(out, n); }
    static int64_t Seek(void* self, int64_t offset, int whence) { return static_cast<Impl*>(self)->seek(offset, whence); }

    // The caller owns the context returned. On nullptr, why holds the reason, which Open shows if
    // no track can be played.
    AVCodecContext* openDecoder(int stream, std::string& why) {
        const AVCodecParameters* par = fmt->streams[stream]->codecpar;
        const AVCodec* codec = av.codec->find_decoder(par->codec_id);
        if (!codec) {
            why = std::string("no decoder for ") + av.get_name(par->codec_id);
            return nullptr;
        }
        AVCodecContext* c = av.codec->alloc_context3(codec);
        if (!c) {
            why = "out of memory";
            return nullptr;
        }
        c->thread_count = 1;  // the same frames in the same order on every run
        int e = av.parameters_to_context(c, par);
        if (e >= 0) e = av.codec->open2(c, codec, nullptr);
        if (e < 0) {
            why = std::string("the ") + av.get_name(par->codec_id) + " decoder refuses the track (" + AvError(e) + ")";
            // Not yet stored in the struct, so the destructor would not free it.
            av.codec->free_context(&c);
            return nullptr;
        }
        return c;
    }

    // With a time base of 1/600 and a start of 1200, a timestamp of 1500 gives (1500 - 1200) / 600
    // = 0.5 s. The caller must sort out AV_NOPTS_VALUE first.
    double seconds(const AVStream* s, int64_t pts) const {
        int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return double(pts - start) * av_q2d(s->time_base);
    }
};

Decoded<MovieBytes> MovieBytesOf(const std::string& path, const MapMovieFile& map) {
    MovieBytes m;
    m.data = map(path);
    if (!m.data) return Refuse("the file cannot be read");
    // The file is complete by itself, so head stays empty.
    if (HasMovieAtom(*m.data)) return m;
    // A classic movie whose movie resource is in the resource fork.
    for (const std::string& side : {AppleDoublePath(path), MacOsxAppleDoublePath(path)}) {
        auto fork = map(side);
        // A side file that is not there is passed over, but the first one that can be read
        // decides: if it is damaged, the movie is refused with that reason.
        if (!fork) continue;
        auto rf = AppleDoubleResourceFork(*fork);
        if (!rf) return Refuse("the data fork holds no movie and " + side + ": " + rf.error().text);
        auto moov = ForkResource(*rf, "moov");
        if (!moov) return Refuse("the data fork holds no movie and " + side + ": " + moov.error().text);
        auto atom = MovieAtomBeforeData(*moov);
        if (!atom) return Refuse(side + ": " + atom.error().text);
        // The atom's chunk offsets have grown by its own length, so they are right only while head
        // stands directly before data.
        m.head = std::move(*atom);
        return m;
    }
    // No resource fork: FFmpeg may still know the file (an AVI, an MPEG).
    return m;
}

// Defined here because destroying impl_ needs the complete Impl.
MovieFile::~MovieFile() = default;

// Each object goes into the Impl as soon as it is made, so an early return frees what exists so
// far through the destructor.
Decoded<std::unique_ptr<MovieFile>> MovieFile::Open(MovieBytes bytes) {
    LibAvHold<LibAvMovie> av = LoadLibAvMovie();
    if (!av) return Refuse("FFmpeg's libraries (libavformat, libavcodec, libswscale, libswresample) are not installed");
    if (!bytes.data) bytes.data = std::make_shared<const std::string_view>();
    std::unique_ptr<MovieFile> m(new MovieFile());
    m->impl_ = std::make_unique<Impl>(av, std::move(bytes));
    Impl& d = *m->impl_;
    auto* buffer = static_cast<unsigned char*>(av->malloc(kIoBufferBytes));
    if (!buffer) return Refuse("out of memory");
    d.io = av->io_alloc(buffer, kIoBufferBytes, 0, &d, &Impl::Read, nullptr, &Impl::Seek);
    if (!d.io) {
        // Without an io context nothing else owns the buffer yet.
        av->free(buffer);
        return Refuse("out of memory");
    }
    d.fmt = av->format_alloc_context();
    if (!d.fmt) return Refuse("out of memory");
    // Set before open_input, which then reads through our callbacks and needs no file name. The
    // flag leaves io alone when the demuxer is closed, since the destructor frees it.
    d.fmt->pb = d.io;
    d.fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* opts = nullptr;
    // Formats outside the list are not tried, whatever the bytes look like.
    av->dict_set(&opts, "format_whitelist", kDemuxers, 0);
    int e = av->open_input(&d.fmt, nullptr, nullptr, &opts);
    av->dict_free(&opts);
    if (e < 0) {
        d.fmt = nullptr;  // freed by the failed open
        return Refuse("not a movie FFmpeg can open (" + AvError(e) + ")");
    }
    if ((e = av->find_stream_info(d.fmt, nullptr)) < 0) return Refuse("the movie's tracks cannot be read (" + AvError(e) + ")");
    std::string videoWhy, audioWhy;
    // Takes the first picture track and the first sound track whose decoders open. After a failure
    // the index stays negative, so a later track of the same kind gets its turn. Cover art is no
    // picture track.
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i) {
        const AVCodecParameters* par = d.fmt->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && m->video_ < 0 &&
            !(d.fmt->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) {
                videoWhy = "the picture size " + std::to_string(par->width) + " x " + std::to_string(par->height) +
                           " is not one we show";
                continue;
            }
            m->videoCodec_ = av->get_name(par->codec_id);
            if ((d.vdec = d.openDecoder(int(i), videoWhy))) {
                m->video_ = int(i);
                m->width_ = par->width;
                m->height_ = par->height;
                const AVRational fr = d.fmt->streams[i]->avg_frame_rate;
                // The step is the frame rate turned over: 30000/1001 frames a second gives about
                // 0.0334 s.
                if (fr.num > 0 && fr.den > 0) d.frameStep = av_q2d(av_inv_q(fr));
            }
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && m->audio_ < 0) {
            // Set before the decoder is tried, so that soundTrack can tell a track without a
            // decoder from a movie without sound.
            m->audioCodec_ = av->get_name(par->codec_id);
            if ((d.adec = d.openDecoder(int(i), audioWhy))) m->audio_ = int(i);
        }
    }
    if (m->video_ < 0 && m->audio_ < 0) {
        // The picture track's reason comes first when both kinds failed.
        std::string why = !videoWhy.empty() ? videoWhy : !audioWhy.empty() ? audioWhy : "the movie has no track to play";
        return Refuse(why);
    }
    // The longest track is the movie's length.
    double length = d.fmt->duration != AV_NOPTS_VALUE && d.fmt->duration > 0 ? double(d.fmt->duration) / AV_TIME_BASE : 0;
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i) {
        const AVStream* s = d.fmt->streams[i];
        if (s->duration != AV_NOPTS_VALUE && s->duration > 0) length = std::max(length, double(s->duration) * av_q2d(s->time_base));
    }
    // A length that is not finite counts as 0, meaning unknown, and others are held to at most 1e9
    // seconds.
    m->duration_ = std::isfinite(length) ? std::clamp(length, 0.0, 1e9) : 0;
    d.packet = av->codec->packet_alloc();
    d.candidate = av->codec->frame_alloc();
    d.pending = av->codec->frame_alloc();
    if (!d.packet || !d.candidate || !d.pending) return Refuse("out of memory");
    return m;
}

// The new movie gets its own position and decoders, so reading its sound does not disturb the
// pictures of this one.
Decoded<std::unique_ptr<MovieFile>> MovieFile::Reopen() const { return Open(impl_->bytes); }

// Puts the next frame into pending and its time into pendingPts. Call it only while havePending is
// false, or the waiting frame is lost. False means the end of the track or an interruption; only
// the end sets videoEnded, so after an interruption a later call can go on.
bool MovieFile::decodeNextVideoFrame() {
    Impl& d = *impl_;
    const LibAv& c = *d.av.codec;
    d.readAny = true;
    while (!d.videoEnded && !interrupted()) {
        int e = c.receive_frame(d.vdec, d.pending);
        if (e >= 0) {
            const AVStream* s = d.fmt->streams[video_];
            int64_t ts = d.pending->best_effort_timestamp;
            // A frame without a timestamp follows the last one by a step: after 2.0 s with a step
            // of 0.04 it is due at 2.04 s.
            double t = ts == AV_NOPTS_VALUE ? d.lastPts + d.frameStep : d.seconds(s, ts);
            if (!std::isfinite(t)) t = d.lastPts + d.frameStep;
            d.pendingPts = t;
            d.lastPts = t;
            d.havePending = true;
            return true;
        }
        if (e == AVERROR_EOF) {
            d.videoEnded = true;
            break;
        }
        // The decoder wants a packet of the picture track.
        for (;;) {
            e = d.av.read_frame(d.fmt, d.packet);
            if (e < 0) {
                // The null packet makes the decoder give out the frames it holds back; the outer
                // loop collects them until it reports the end.
                c.send_packet(d.vdec, nullptr);  // drain what is left
                break;
            }
            // Packets of other tracks are dropped here, so the sound cannot be read on from this
            // position.
            const bool ours = d.packet->stream_index == video_;
            if (ours) d.sendVideo(d.packet);
            d.av.packet_unref(d.packet);
            if (ours) break;
        }
    }
    return false;
}

// Goes to the key frame at or before the time, not to the exact frame; frameAt decodes forward
// from there. The movie must have a picture track.
bool MovieFile::rewindVideo(double seconds) {
    Impl& d = *impl_;
    d.readAny = true;
    const AVStream* s = d.fmt->streams[video_];
    int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
    // The reverse of Impl::seconds, rounded down: with a time base of 1/600 and a start of 1200,
    // 0.501 s is 300.6 units, so 1200 + 300 = 1500.
    int64_t ts = start + int64_t(std::floor(std::max(seconds, 0.0) / av_q2d(s->time_base)));
    if (d.av.seek_frame(d.fmt, video_, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
        d.av.seek_frame(d.fmt, video_, start, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Drops frames from the old position and lets a decoder that was drained at the end take
    // packets again. This comes after a successful seek only, so a failed one leaves the decoding
    // state alone.
    d.av.flush_buffers(d.vdec);
    d.paletteSent = false;
    d.videoEnded = false;
    d.havePending = d.haveCandidate = false;
    d.lastPts = -1;
    return true;
}

// Moves forward until the next frame lies after t, then converts the last one before it. With
// frames at 0, 0.1 and 0.2 and t = 0.15, the frame at 0.1 is shown and that at 0.2 waits in
// pending. The result points to frame_, which later calls overwrite; it is nullptr while no frame
// has been converted.
const Picture* MovieFile::frameAt(double t) {
    if (video_ < 0) return nullptr;
    Impl& d = *impl_;
    if (!std::isfinite(t)) t = 0;
    // Back in time (a loop, a seek, a rewind): from the key frame before it.
    if (d.haveCandidate && t < d.candidatePts && !d.candidateFirst) {
        if (!rewindVideo(t)) return haveFrame_ ? &frame_ : nullptr;
    }
    bool moved = false;
    for (;;) {
        // At the end of the track the last candidate stays, so a time past the end shows the last
        // frame.
        if (!d.havePending && !decodeNextVideoFrame()) break;
        // The first frame shows until the second is due, whatever its time.
        if (d.pendingPts > t && d.haveCandidate) break;
        d.candidateFirst = !d.haveCandidate;
        d.av.codec->frame_unref(d.candidate);  // move_ref wants an empty frame
        d.av.frame_move_ref(d.candidate, d.pending);
        d.candidatePts = d.pendingPts;
        d.havePending = false;
        d.haveCandidate = true;
        moved = true;
    }
    // While the same frame is due, the picture already made is returned without another
    // conversion.
    if (moved) {
        AVFrame* f = d.candidate;
        if (f->width != width_ || f->height != height_) {
            // A size change in the middle: shown at the movie's size.
            if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide) return haveFrame_ ? &frame_ : nullptr;
        }
        // The context is kept from frame to frame and made anew only when the size or pixel format
        // changes. The target is the movie's size in any case.
        d.sws = d.av.scale_context(d.sws, f->width, f->height, AVPixelFormat(f->format), width_, height_,
                                          AV_PIX_FMT_0RGB32, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr,
                                          nullptr);
        if (!d.sws) return haveFrame_ ? &frame_ : nullptr;
        if (frame_.width() != width_ || frame_.height() != height_) frame_ = Picture(width_, height_, Picture::Unwritten{});
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(frame_.pixels().data()), nullptr, nullptr, nullptr};
        // One packed plane of 4 bytes a pixel, so rows follow each other without a gap: 320 pixels
        // wide gives a stride of 1280.
        int stride[4] = {width_ * 4, 0, 0, 0};
        if (d.av.scale(d.sws, f->data, f->linesize, 0, f->height, dst, stride) <= 0)
            return haveFrame_ ? &frame_ : nullptr;
        // Clears the unused top byte, whatever the scaler left there: 0xFF102030 becomes 0x102030.
        for (uint32_t& p : frame_.pixels()) p &= 0xFFFFFFu;
        haveFrame_ = true;
        framePts_ = d.candidatePts;
    }
    return haveFrame_ ? &frame_ : nullptr;
}

// May decode one frame ahead, but leaves it in pending for frameAt and does not change the picture
// shown. Empty without a picture track, at its end, or when interrupted.
std::optional<double> MovieFile::nextFrameTime() {
    if (video_ < 0) return std::nullopt;
    Impl& d = *impl_;
    if (!d.havePending && !decodeNextVideoFrame()) return std::nullopt;
    return d.pendingPts;
}

// Decodes the track from its start up to maxSeconds, as mono or stereo. It uses the shared
// demuxer, so afterwards the next frameAt starts again from the first pictures.
Decoded<PcmSound> MovieFile::soundTrack(double maxSeconds) {
    if (audio_ < 0) return Refuse(audioCodec_.empty() ? "the movie has no sound track" : "no decoder for " + audioCodec_);
    Impl& d = *impl_;
    const LibAv& c = *d.av.codec;
    const AVStream* s = d.fmt->streams[audio_];
    // A seek before the first read would lose the packets the demuxer read
    // ahead (and a palette that comes only with the first).
    if (d.readAny &&
        d.av.seek_frame(d.fmt, audio_, s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time, AVSEEK_FLAG_BACKWARD) < 0)
        d.av.seek_frame(d.fmt, -1, 0, AVSEEK_FLAG_BYTE);
    d.readAny = true;
    // The decoder may still be drained from an earlier call and would then take no packets.
    d.av.flush_buffers(d.adec);
    const int rate = d.adec->sample_rate > 0 ? d.adec->sample_rate : 22050;
    const int inChannels = d.adec->ch_layout.nb_channels;
    if (inChannels <= 0 || rate > 768000) return Refuse("the sound track's format is damaged");
    // Tracks with more than two channels are mixed down to stereo by the converter; mono stays
    // mono.
    const int channels = std::min(inChannels, 2);
    // Counted in frames, one sample for each channel: 10 s at 44100 Hz is 441000. A negative time
    // counts as 0.
    const size_t maxFrames = std::min(size_t(std::max(maxSeconds, 0.0) * rate), kMaxSoundFrames);
    PcmSound pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.bitsPerSample = 16;
    SwrContext* swr = nullptr;
    AVChannelLayout outLayout{};
    c.channel_layout_default(&outLayout, channels);
    AVFrame* frame = c.frame_alloc();
    std::string failure;
    bool ended = false, full = false;
    std::vector<int16_t> chunk;
    // Converts one decoded frame and appends it. The converter is made at the first frame, whose
    // real sample format and channel layout are known only then.
    auto take = [&](AVFrame* f) {
        if (!swr) {
            if (d.av.resample_alloc(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &f->ch_layout,
                                         AVSampleFormat(f->format), f->sample_rate > 0 ? f->sample_rate : rate, 0,
                                         nullptr) < 0 ||
                d.av.resample_init(swr) < 0) {
                failure = "the sound track's samples cannot be converted";
                return;
            }
        }
        // 256 frames more than came in leave room for samples the converter kept from earlier
        // calls.
        const int room = f->nb_samples + 256;
        chunk.resize(size_t(room) * size_t(channels));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        const int n = d.av.resample(swr, out, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (n <= 0) return;
        // Cuts the last piece so that the sound never exceeds maxFrames; samples holds channels
        // values for each frame, hence the division.
        size_t frames = std::min(size_t(n), maxFrames - pcm.samples.size() / size_t(channels));
        pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + ptrdiff_t(frames * size_t(channels)));
        if (pcm.samples.size() / size_t(channels) >= maxFrames) full = true;
    };
    while (!ended && !full && failure.empty() && frame) {
        if (interrupted()) {
            // Leaves by break, not return, so that the clean-up and the rewind below still happen.
            failure = "stopped";
            break;
        }
        int e = c.receive_frame(d.adec, frame);
        if (e >= 0) {
            take(frame);
            c.frame_unref(frame);
            continue;
        }
        if (e == AVERROR_EOF) break;
        for (;;) {
            e = d.av.read_frame(d.fmt, d.packet);
            if (e < 0) {
                // No packets are left: the null packet makes the decoder release what it still
                // holds, which further turns of the outer loop collect.
                c.send_packet(d.adec, nullptr);
                ended = c.receive_frame(d.adec, frame) == AVERROR_EOF;
                if (!ended) {
                    take(frame);
                    c.frame_unref(frame);
                }
                break;
            }
            const bool ours = d.packet->stream_index == audio_;
            if (ours) c.send_packet(d.adec, d.packet);  // a damaged packet is left out
            else if (d.packet->stream_index == video_) d.notePalette(d.packet);
            d.av.packet_unref(d.packet);
            if (ours) break;
        }
    }
    // What the converter still holds.
    if (swr && failure.empty() && !full) {
        chunk.resize(size_t(4096) * size_t(channels));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
        // Null input asks for the converter's remaining samples.
        int n = d.av.resample(swr, out, 4096, nullptr, 0);
        if (n > 0) {
            size_t frames = std::min(size_t(n), maxFrames - pcm.samples.size() / size_t(channels));
            pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + ptrdiff_t(frames * size_t(channels)));
        }
    }
    if (frame) c.frame_free(&frame);
    if (swr) d.av.resample_free(&swr);
    // The picture track reads on from the start again.
    if (video_ >= 0) rewindVideo(0);
    // Refused only after the rewind, so the pictures can still be played when the sound fails.
    if (!failure.empty()) return Refuse(failure);
    return pcm;
}

}  // namespace kl
