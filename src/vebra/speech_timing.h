// How long a listener's speech synthesiser takes to say a text, at the listener's own rate: what
// the narrator paces its announcements by, so that speech neither queues up behind the diagram nor
// leaves news unsaid that could have been heard.
#pragma once

#include <QString>
#include <chrono>
#include <optional>

class TSpeechTiming {
 public:
  using Duration = std::chrono::steady_clock::duration;

  // The rate assumed where the listener's cannot be known: the slower end of what screen reader
  // users are given by default, so that a listener who is faster hears a moment of silence
  // rather than a queue.
  static constexpr int kDefaultWordsPerMinute = 150;
  // The rates the model is fitted at (espeak-ng's words a minute); outside them it is clamped.
  static constexpr int kSlowestWordsPerMinute = 145;
  static constexpr int kFastestWordsPerMinute = 449;

  explicit TSpeechTiming(int wordsPerMinute = kDefaultWordsPerMinute);
  int WordsPerMinute() const { return wordsPerMinute_; }

  // From the first sound of `text` to its last, spoken by espeak-ng at this rate (other
  // synthesisers at the same rate come close): fitted over this program's announcements in
  // English and Russian, each number, spelled letter, syllable and pause costing its share.
  Duration Length(const QString& text) const;
  // The silence a screen reader leaves between two announcements it speaks one after the other
  // (Orca 43 with espeak-ng: 0.30 to 0.37 s from the end of one to the sound of the next).
  Duration Gap() const;

  // espeak-ng's words a minute under Orca at its speech rate setting (0 to 99, default 50), as
  // speech-dispatcher passes it on.
  static int OrcaRateToWordsPerMinute(int orcaRate);
  // The listener's rate where it can be known: `chosen` (the user's own, in words a minute), or
  // else Orca's, from the settings Orca keeps in `orcaSettingsFolder` (its default rate where the
  // folder holds no rate); nothing where neither is known.
  static std::optional<int> ListenerWordsPerMinute(std::optional<int> chosen,
                                                   const QString& orcaSettingsFolder);
  // Where Orca keeps its settings on this system; empty where there is no Orca.
  static QString OrcaSettingsFolder();

 private:
  int wordsPerMinute_;
};
