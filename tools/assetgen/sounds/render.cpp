/*
 * Turns event lists into stereo audio with FluidSynth, adds a comb and all-pass reverb, codes and
 * decodes Ogg Vorbis, and measures or scales levels. A Synth loads its soundfont once. Each Render
 * call builds a throwaway synthesizer from the same settings, lends it that font, plays the sorted
 * events and deletes it. EncodeOgg builds the bytes in memory, WriteOgg adds the file write, and
 * DecodeOgg reads such bytes back.
 */
#include "sounds/render.h"

#include <fluidsynth.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sounds {

Synth::Synth(const std::string& soundfont) {
  // Warning, info and debug messages get no handler, so only error-level output remains.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  auto* st = new_fluid_settings();
  fluid_settings_setnum(st, "synth.sample-rate", kRate);
  // Our own reverb follows; FluidSynth's is modulated and would break the loops.
  fluid_settings_setint(st, "synth.reverb.active", 0);
  fluid_settings_setint(st, "synth.chorus.active", 0);
  fluid_settings_setint(st, "synth.polyphony", 512);
  fluid_settings_setint(st, "synth.cpu-cores", 1);
  fluid_settings_setnum(st, "synth.gain", 0.5);
  // Render builds new synthesizers from settings_, so the settings must outlive them; the
  // destructor frees them after synth_.
  settings_ = st;
  auto* sy = new_fluid_synth(st);
  synth_ = sy;
  // With an empty path or a failed load, sfont_ stays negative and font_ stays null, and Ok()
  // reports false.
  if (!soundfont.empty()) sfont_ = fluid_synth_sfload(sy, soundfont.c_str(), 1);
  if (sfont_ >= 0) font_ = fluid_synth_get_sfont_by_id(sy, sfont_);
}

Synth::~Synth() {
  if (synth_) delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
  if (settings_) delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

Stereo Synth::Render(std::vector<Event> events, std::int64_t frames) {
  // Every render runs on a synthesizer of its own over this worker's loaded
  // soundfont: a used one keeps traces of what it played (the order of its
  // voices, its place in a block), which would change the output's last bits
  // with the order the jobs happened to run in.
  auto* sy = new_fluid_synth(static_cast<fluid_settings_t*>(settings_));
  // The font belongs to synth_'s instance and is only lent here; it is removed again before the
  // temporary synthesizer is deleted.
  auto* font = static_cast<fluid_sfont_t*>(font_);
  fluid_synth_add_sfont(sy, font);
  fluid_synth_set_interp_method(sy, -1, FLUID_INTERP_LINEAR);
  // Ties at one frame go by kind, so a NoteOff at frame 100 runs before a NoteOn there, and
  // Program and Control changes precede the notes they shape; the stable sort keeps input order
  // otherwise.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    return a.kind < b.kind;
  });
  Stereo out;
  out.Resize(frames);
  std::int64_t pos = 0;
  std::size_t i = 0;
  // Renders from pos up to end in chunks of at most 65536 frames, writing straight into out's two
  // channels.
  auto renderTo = [&](std::int64_t end) {
    while (pos < end) {
      int n = static_cast<int>(std::min<std::int64_t>(end - pos, 65536));
      fluid_synth_write_float(sy, n, out.l.data() + pos, 0, 1, out.r.data() + pos, 0, 1);
      pos += n;
    }
  };
  while (i < events.size()) {
    const Event& e = events[i];
    // Events are sorted, so once one lies at or past the end, none of the rest can sound; events
    // before frame 0 run at frame 0.
    if (e.frame >= frames) break;
    renderTo(std::max<std::int64_t>(e.frame, 0));
    switch (e.kind) {
      // Velocity is kept in 1..127, since 0 would act as a note-off.
      case Event::NoteOn: fluid_synth_noteon(sy, e.ch, e.a, std::clamp(e.b, 1, 127)); break;
      case Event::NoteOff: fluid_synth_noteoff(sy, e.ch, e.a); break;
      case Event::Control: fluid_synth_cc(sy, e.ch, e.a, e.b); break;
      case Event::Program:
        fluid_synth_bank_select(sy, e.ch, static_cast<unsigned>(e.b));
        fluid_synth_program_change(sy, e.ch, e.a);
        break;
      case Event::Bend: fluid_synth_pitch_bend(sy, e.ch, e.a); break;
    }
    ++i;
  }
  // Fills the rest so the output is exactly frames long; notes still held are cut at the end.
  renderTo(frames);
  fluid_synth_remove_sfont(sy, font);
  delete_fluid_synth(sy);
  return out;
}

// ---- reverb ----

namespace {
// A feedback comb whose fed-back signal passes a one-pole low-pass: store mixes damp2 of the
// delayed sample with damp1 of its own last value.
struct Comb {
  std::vector<float> buf;
  std::size_t idx = 0;
  float store = 0, fb = 0, damp1 = 0, damp2 = 0;
  float Process(float in) {
    float o = buf[idx];
    store = o * damp2 + store * damp1;
    buf[idx] = in + store * fb;
    if (++idx == buf.size()) idx = 0;
    return o;
  }
};
struct Allpass {
  std::vector<float> buf;
  std::size_t idx = 0;
  // Returns the delayed sample minus the input and feeds back half of the delayed sample.
  float Process(float in) {
    float b = buf[idx];
    float o = -in + b;
    buf[idx] = in + b * 0.5f;
    if (++idx == buf.size()) idx = 0;
    return o;
  }
};
}  // namespace

void AddReverb(Stereo& s, float wet, float room, float damp) {
  // Delay lengths in frames; the right channel's filters run spread frames longer, so the two
  // tails differ.
  static const int combT[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int apT[4] = {556, 441, 341, 225};
  const int spread = 23;
  Comb cl[8], cr[8];
  Allpass al[4], ar[4];
  for (int i = 0; i < 8; ++i) {
    cl[i].buf.assign(static_cast<std::size_t>(combT[i]), 0.f);
    cr[i].buf.assign(static_cast<std::size_t>(combT[i] + spread), 0.f);
    for (Comb* c : {&cl[i], &cr[i]}) {
      // room 0..1 maps to feedback 0.7..0.98; the default room 0.8 gives 0.924, and damp 0.3 gives
      // damp1 0.12 and damp2 0.88.
      c->fb = room * 0.28f + 0.7f;
      c->damp1 = damp * 0.4f;
      c->damp2 = 1.f - c->damp1;
    }
  }
  for (int i = 0; i < 4; ++i) {
    al[i].buf.assign(static_cast<std::size_t>(apT[i]), 0.f);
    ar[i].buf.assign(static_cast<std::size_t>(apT[i] + spread), 0.f);
  }
  // Both channels feed one mono input scaled by 0.015, and the tail is added to the dry signal at
  // three times wet, so wet 0.25 adds it at 0.75.
  const float gain = 0.015f, w = wet * 3.f;
  for (std::int64_t n = 0; n < s.Frames(); ++n) {
    float in = (s.l[n] + s.r[n]) * gain;
    float ol = 0, orr = 0;
    for (int i = 0; i < 8; ++i) {
      ol += cl[i].Process(in);
      orr += cr[i].Process(in);
    }
    for (int i = 0; i < 4; ++i) {
      ol = al[i].Process(ol);
      orr = ar[i].Process(orr);
    }
    s.l[n] += ol * w;
    s.r[n] += orr * w;
  }
}

// ---- Ogg Vorbis ----

bool EncodeOgg(const Stereo& s, int channels, float quality, std::uint32_t serial, std::string& out) {
  out.clear();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "venospear assetgen");
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page og;
  // Appends one page as its header followed by its body; the three header packets are flushed onto
  // their own pages before any audio.
  auto put = [&](const ogg_page& p) {
    out.append(reinterpret_cast<const char*>(p.header), static_cast<std::size_t>(p.header_len));
    out.append(reinterpret_cast<const char*>(p.body), static_cast<std::size_t>(p.body_len));
  };
  while (ogg_stream_flush(&os, &og)) put(og);
  std::int64_t pos = 0, total = s.Frames();
  bool eos = false;
  // Feeds at most 4096 frames a pass; once input runs out, a zero-length write marks the end, and
  // the loop runs until the page flagged end-of-stream is out.
  while (!eos) {
    std::int64_t n = std::min<std::int64_t>(4096, total - pos);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::int64_t i = 0; i < n; ++i) {
        if (channels == 1) {
          buf[0][i] = (s.l[pos + i] + s.r[pos + i]) * 0.5f;
        } else {
          buf[0][i] = s.l[pos + i];
          buf[1][i] = s.r[pos + i];
        }
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A failing fclose also fails the write, since buffered bytes may not have reached the file.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool WriteOgg(const std::string& path, const Stereo& s, int channels, float quality, std::uint32_t serial) {
  std::string bytes;
  return EncodeOgg(s, channels, quality, serial, bytes) && WriteFile(path, bytes);
}

Stereo DecodeOgg(const std::string& bytes, std::int64_t frames) {
  Stereo out;
  ogg_sync_state oy;
  ogg_sync_init(&oy);
  char* buf = ogg_sync_buffer(&oy, static_cast<long>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), buf);
  ogg_sync_wrote(&oy, static_cast<long>(bytes.size()));
  ogg_stream_state os;
  bool streamOpen = false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  int headers = 0;
  bool synthesis = false, done = false;
  ogg_page og;
  while (!done && ogg_sync_pageout(&oy, &og) == 1) {
    if (!streamOpen) {
      // The stream takes the first page's serial; a page that ogg_stream_pagein rejects ends
      // decoding.
      ogg_stream_init(&os, ogg_page_serialno(&og));
      streamOpen = true;
    }
    if (ogg_stream_pagein(&os, &og) != 0) break;
    ogg_packet op;
    while (!done && ogg_stream_packetout(&os, &op) == 1) {
      // The first three packets are headers; a bad one stops decoding, and synthesis starts only
      // after the third.
      if (headers < 3) {
        if (vorbis_synthesis_headerin(&vi, &vc, &op) != 0) {
          done = true;
          break;
        }
        if (++headers == 3) {
          vorbis_synthesis_init(&vd, &vi);
          vorbis_block_init(&vd, &vb);
          synthesis = true;
        }
        continue;
      }
      if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
      float** pcm;
      int n;
      // Drains every decoded sample after each packet; a mono stream is copied to both sides.
      while ((n = vorbis_synthesis_pcmout(&vd, &pcm)) > 0) {
        for (int i = 0; i < n; ++i) {
          out.l.push_back(pcm[0][i]);
          out.r.push_back(vi.channels > 1 ? pcm[1][i] : pcm[0][i]);
        }
        vorbis_synthesis_read(&vd, n);
      }
      // Checked only after whole packets, so the result can run past frames by part of a packet.
      if (frames > 0 && out.Frames() >= frames) done = true;
    }
  }
  if (synthesis) {
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
  }
  if (streamOpen) ogg_stream_clear(&os);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  ogg_sync_clear(&oy);
  return out;
}

double PeakOf(const Stereo& s) {
  float p = 0;
  // The largest absolute sample over both channels; 0 for an empty buffer.
  for (std::int64_t i = 0; i < s.Frames(); ++i) p = std::max({p, std::fabs(s.l[i]), std::fabs(s.r[i])});
  return p;
}

double RmsOf(const Stereo& s) {
  double acc = 0;
  for (std::int64_t i = 0; i < s.Frames(); ++i) acc += double(s.l[i]) * s.l[i] + double(s.r[i]) * s.r[i];
  // Mean square over all 2N samples of both channels; an empty buffer gives 0 instead of a
  // division by zero.
  return s.Frames() ? std::sqrt(acc / (2.0 * static_cast<double>(s.Frames()))) : 0.0;
}

void Scale(Stereo& s, float g) {
  for (auto& v : s.l) v *= g;
  for (auto& v : s.r) v *= g;
}

}  // namespace sounds
