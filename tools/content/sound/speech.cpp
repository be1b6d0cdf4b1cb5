/*
 * Gets speech from espeak-ng and reshapes its intonation by pitch-synchronous overlap-add. Speak
 * runs the program into a temporary file and reads it back at the pack rate. TrackPitch estimates
 * a pitch every kHop samples, FindPitchMarks places one mark per glottal period on voiced
 * stretches and fixed steps elsewhere, and Repitch copies windowed grains around those marks to
 * new spacings taken from a PitchPlan.
 */
#include "content/sound/speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "content/common/pack.h"
#include "content/sound/effects.h"
#include "content/sound/wave_io.h"

extern char** environ;

namespace content::sound {

namespace {

// A temporary file that is removed again however we leave.
class TempWave {
 public:
  // mkstemps replaces the XXXXXX but keeps the four-character ".wav" suffix. The descriptor is
  // closed at once because only the path is handed on; path_ stays empty on failure, which Speak
  // checks.
  TempWave() {
    std::error_code ec;
    std::string dir = std::filesystem::temp_directory_path(ec).string();
    // Falls back to /tmp when the system temporary directory cannot be found.
    if (ec || dir.empty()) dir = "/tmp";
    std::string pattern = dir + "/quarzel-voice-XXXXXX.wav";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), 4);
    if (fd >= 0) {
      close(fd);
      path_ = buf.data();
    }
  }
  // The file is unlinked when the object leaves scope, so every early return in Speak removes it
  // too.
  ~TempWave() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool Speak(const std::vector<std::string>& args, Signal& out, std::string& error) {
  TempWave temp;
  if (temp.Path().empty()) {
    error = std::string("cannot make a temporary file for the voice: ") + std::strerror(errno);
    return false;
  }
  std::vector<std::string> all;
  all.push_back("espeak-ng");
  all.push_back("-w");
  all.push_back(temp.Path());
  // The output flag and path come first; the caller's arguments, with the words last, follow
  // unchanged.
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings held by all, so all must outlive the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin and stdout go to /dev/null so the child neither waits for input nor prints into the
  // tool's output; stderr is left as it is.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  const char* missing =
      "espeak-ng is needed for the voices of the pack but was not found; install it (Debian package "
      "\"espeak-ng\")";
  // A missing program can show up either as ENOENT here or as exit status 127 below, and both give
  // the same install message.
  if (rc != 0) {
    error = rc == ENOENT ? missing : std::string("cannot start espeak-ng: ") + std::strerror(rc);
    return false;
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it (EINTR); any other error gives up.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("waiting for espeak-ng failed: ") + std::strerror(errno);
      return false;
    }
  }
  // Death by a signal counts as failure just like a nonzero exit.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? missing : "espeak-ng failed";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(temp.Path(), bytes)) {
    error = "espeak-ng wrote no file";
    return false;
  }
  WaveData wave;
  std::string why;
  if (!DecodeWave(bytes, wave, &why)) {
    error = "espeak-ng's output is unreadable: " + why;
    return false;
  }
  if (wave.samples.empty()) {
    error = "espeak-ng produced no sound";
    return false;
  }
  // Resampled to kRate so the pitch tracker's lags, given in samples, mean the same as everywhere
  // else in the pack.
  out = Resample(wave.samples, wave.rate, kRate);
  return true;
}

namespace {

constexpr int kHop = 110;      // 5 ms analysis step
constexpr int kCompare = 330;  // 15 ms compared per lag
// The lag search spans kRate/450 to kRate/70 samples; a voice outside 70 to 450 Hz is missed or
// found at a multiple of its period.
constexpr double kMinF0 = 70.0;
constexpr double kMaxF0 = 450.0;

// Pitch per analysis frame (0 = unvoiced), by normalised autocorrelation.
std::vector<double> TrackPitch(const Signal& x) {
  const int minLag = int(kRate / kMaxF0), maxLag = int(kRate / kMinF0);
  // Frames whose RMS over the compared window is below 2% of the signal's peak stay unvoiced, so
  // breath and silence are not tracked.
  const double floor = 0.02 * Peak(x);
  size_t frames = x.size() / kHop + 1;
  std::vector<double> f0(frames, 0.0);
  for (size_t f = 0; f < frames; ++f) {
    // Each window starts half a window before f*kHop; frames whose window plus the longest lag
    // would run off either end stay at 0, so the very start and end are always unvoiced.
    int start = int(f) * kHop - kCompare / 2;
    if (start < 0 || size_t(start + kCompare + maxLag) > x.size()) continue;
    if (Rms(x, start, kCompare) < floor) continue;
    std::vector<double> r(size_t(maxLag + 1), 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (int i = 0; i < kCompare; ++i) {
        double a = x[size_t(start + i)], b = x[size_t(start + i + lag)];
        xy += a * b;
        xx += a * a;
        yy += b * b;
      }
      // Normalised correlation in -1..1; a silent window on either side scores 0 instead of
      // dividing by zero.
      r[size_t(lag)] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
      best = std::max(best, r[size_t(lag)]);
    }
    // A best correlation under 0.6 is not periodic enough to call the frame voiced.
    if (best < 0.6) continue;
    // The shortest lag that is a local peak close to the best one: periods repeat at 2x and 3x the lag.
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
      double v = r[size_t(lag)];
      // Example: with a true period of 100 samples, lags 100 and 200 both score near best; the
      // first local peak within 90% of best picks 100, not the octave-low 200.
      if (v >= 0.9 * best && v >= r[size_t(lag - 1)] && v >= r[size_t(lag + 1)]) {
        f0[f] = double(kRate) / lag;
        break;
      }
    }
  }
  // Median of three removes single-frame octave slips.
  std::vector<double> smooth = f0;
  for (size_t f = 1; f + 1 < frames; ++f) {
    double a = f0[f - 1], b = f0[f], c = f0[f + 1];
    // The median of three; for 200, 100, 200 it gives 200. The first and last frames keep their
    // raw values.
    smooth[f] = std::max(std::min(a, b), std::min(std::max(a, b), c));
  }
  return smooth;
}

}  // namespace

std::vector<PitchMark> FindPitchMarks(const Signal& x) {
  std::vector<PitchMark> marks;
  std::vector<double> f0 = TrackPitch(x);
  const int n = int(x.size());
  // Maps a sample position to its frame, clamped to the last frame.
  auto pitchAt = [&](int pos) { return f0[std::min(size_t(std::max(pos, 0)) / kHop, f0.size() - 1)]; };
  int cursor = 0;
  while (cursor < n) {
    double f = pitchAt(cursor);
    if (f > 0) {
      int period = int(kRate / f + 0.5);
      int lo, hi;
      // After a voiced mark the next is searched within a quarter period either side of one period
      // later (period 100 gives 75 to 125 samples ahead); a new voiced stretch searches one whole
      // period from the cursor.
      if (!marks.empty() && marks.back().voiced) {
        lo = marks.back().pos + period - period / 4;
        hi = marks.back().pos + period + period / 4;
      } else {
        lo = cursor;
        hi = cursor + period - 1;
      }
      hi = std::min(hi, n - 1);
      // Only when the search window starts past the last sample; marking stops there.
      if (lo > hi) break;
      int pos = lo;
      // The mark sits on the largest sample in its window, the positive peak of the period.
      for (int i = lo; i <= hi; ++i)
        if (x[size_t(i)] > x[size_t(pos)]) pos = i;
      marks.push_back({pos, period, true});
      cursor = pos + period;
    } else {
      // Unvoiced sound is marked every kHop samples with period kHop, so Repitch copies it at its
      // own spacing.
      marks.push_back({cursor, kHop, false});
      cursor += kHop;
    }
  }
  return marks;
}

Signal Repitch(const Signal& x, const PitchPlan& plan) {
  std::vector<PitchMark> marks = FindPitchMarks(x);
  Signal out(x.size(), 0.0f);
  if (marks.empty()) return out;
  // The first and last voiced marks bound the stretch that plan.f0's 0..1 axis is laid over.
  int firstVoiced = -1, lastVoiced = -1;
  for (const PitchMark& m : marks) {
    if (!m.voiced) continue;
    if (firstVoiced < 0) firstVoiced = m.pos;
    lastVoiced = m.pos;
  }
  // At least 1 so a single voiced mark, or none (both -1), never divides by zero.
  double span = std::max(1, lastVoiced - firstVoiced);
  Rng rng(plan.seed);
  size_t k = 0;
  int grain = 0;
  double ts = marks.front().pos;
  while (ts < double(x.size())) {
    // The analysis mark nearest to this output instant.
    while (k + 1 < marks.size() && std::fabs(marks[k + 1].pos - ts) <= std::fabs(marks[k].pos - ts)) ++k;
    const PitchMark& m = marks[k];
    // Unvoiced marks keep their own step and unit gain, so consonants keep their timing and level.
    double step = m.period, gain = 1.0;
    if (m.voiced) {
      double u = std::clamp((ts - firstVoiced) / span, 0.0, 1.0);
      double f = plan.f0(u) * (1.0 + plan.jitter * rng.Gauss());
      // The target is floored at 40 Hz and the step at 20 samples, so a zero or negative curve
      // value cannot stall the loop.
      step = std::max(20.0, kRate / std::max(f, 40.0));
      // More grains per second would make raised speech louder than its unvoiced consonants.
      gain = std::sqrt(step / m.period) * (1.0 + plan.shimmer * rng.Gauss());
      // Every second voiced grain is quieter by the subharmonic fraction, which halves the
      // apparent pitch into a growl.
      if (grain++ % 2 == 1) gain *= 1.0 - plan.subharmonic;
    }
    int centre = int(ts + 0.5);
    // Each grain spans two analysis periods under a Hann window of half-width one period; samples
    // outside either signal are skipped.
    int half = m.period;
    for (int j = -half; j <= half; ++j) {
      int src = m.pos + j, dst = centre + j;
      if (src < 0 || dst < 0 || size_t(src) >= x.size() || size_t(dst) >= out.size()) continue;
      double w = 0.5 + 0.5 * std::cos(kPi * j / (half + 1));
      out[size_t(dst)] += float(gain * w * x[size_t(src)]);
    }
    ts += step;
  }
  return out;
}

}  // namespace content::sound
