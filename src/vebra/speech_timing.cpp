// The speech timing model: a text's spoken length from what it is made of, fitted to espeak-ng.
#include "speech_timing.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <iterator>

using namespace std::chrono_literals;

namespace {

// What a text is made of, as far as its spoken length goes.
enum Part {
  kBase,            // once per text
  kLetterEe,        // a letter spelled, said like "bee" (B C D P T ...)
  kLetterAy,        // like "ay" (A K ...)
  kLetterEss,       // like "ess" (S F L M N X)
  kLetterOther,     // any other letter spelled, Cyrillic ones included
  kLatinSyllable,   // a vowel group of a word in Latin letters
  kCyrillicVowel,   // a vowel of a word in Cyrillic letters
  kNumber,          // a number said as words
  kNonZeroDigit,    // each digit of it but the zeros, which add a word
  kFullStop,        // the pause between sentences
  kComma,           // the pause within one
  kLanguageSwitch,  // where a text in Cyrillic turns to Latin letters, the voice switches
  kZeroDigit,       // a zero, said as a word of its own where it stands alone
  kSpelledEnd,      // the text ends in letters spelled, the last said longer
  kParts
};

// Milliseconds per part, fitted (least squares, the shorter texts weighing more, as they are said
// most often) to espeak-ng's spoken lengths of every announcement at the rates of Orca's settings
// 35, 50, 65, 80 and 99, in both languages. Between two rates the cost is interpolated in the
// time a word takes (1 / rate).
struct Fit {
  int wordsPerMinute;
  std::array<int, kParts> milliseconds;
};
constexpr Fit kFits[] = {
    {145, {-44, 214, 216, 322, 177, 277, 165, 71, 408, 447, 399, 50, 135, 209}},
    {175, {-47, 170, 171, 262, 151, 232, 144, 57, 353, 325, 313, 30, 121, 188}},
    {259, {-63, 94, 101, 167, 113, 163, 112, 34, 283, 144, 185, 12, 111, 153}},
    {342, {-81, 67, 74, 98, 104, 130, 102, 12, 239, 6, 74, 12, 104, 109}},
    {449, {-48, 46, 58, 80, 80, 96, 80, -27, 201, 1, 42, -13, 96, 64}},
};
static_assert(kFits[0].wordsPerMinute == TSpeechTiming::kSlowestWordsPerMinute);
static_assert(std::size(kFits) > 1 &&
              kFits[std::size(kFits) - 1].wordsPerMinute == TSpeechTiming::kFastestWordsPerMinute);

bool IsCyrillic(QChar c) { return c.script() == QChar::Script_Cyrillic; }

Part LetterPart(QChar letter) {
  if (IsCyrillic(letter)) return kLetterOther;
  switch (letter.toUpper().toLatin1()) {
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'G':
    case 'P':
    case 'T':
    case 'V':
    case 'Z':
      return kLetterEe;
    case 'A':
    case 'H':
    case 'J':
    case 'K':
      return kLetterAy;
    case 'F':
    case 'L':
    case 'M':
    case 'N':
    case 'S':
    case 'X':
      return kLetterEss;
    default:
      return kLetterOther;
  }
}

bool IsSpelled(const QString& word) { return word.size() == 1 || word == word.toUpper(); }

// Counts the parts of one word: spelled letter by letter when it is a single letter or all
// capitals ("K", "CPU"), else by its vowels.
void CountWord(const QString& word, std::array<int, kParts>& count) {
  if (IsSpelled(word)) {
    for (const QChar c : word) ++count[LetterPart(c)];
    return;
  }
  const bool cyrillic = IsCyrillic(word.front());
  bool inVowels = false;
  for (const QChar c : word) {
    const bool vowel = QStringLiteral("aeiouyаеёиоуыэюяAEIOUYАЕЁИОУЫЭЮЯ").contains(c);
    if (cyrillic && vowel) ++count[kCyrillicVowel];
    if (!cyrillic && vowel && !inVowels) ++count[kLatinSyllable];
    inVowels = vowel;
  }
}

std::array<int, kParts> Count(const QString& text) {
  std::array<int, kParts> count{};
  count[kBase] = 1;
  const bool cyrillicText = std::any_of(text.begin(), text.end(), IsCyrillic);
  QString word;
  bool lastWordLatin = false;
  // Whether the last word or number so far was letters spelled.
  bool spelledLast = false;
  auto endWord = [&] {
    if (word.isEmpty()) return;
    const bool latin = !IsCyrillic(word.front());
    if (cyrillicText && latin && !lastWordLatin) ++count[kLanguageSwitch];
    lastWordLatin = latin;
    spelledLast = IsSpelled(word);
    CountWord(word, count);
    word.clear();
  };
  bool inNumber = false;
  for (const QChar c : text) {
    if (c.isLetter()) {
      word += c;
    } else {
      endWord();
    }
    if (c.isDigit()) {
      if (!inNumber) ++count[kNumber];
      ++count[c == QLatin1Char('0') ? kZeroDigit : kNonZeroDigit];
      spelledLast = false;
    }
    inNumber = c.isDigit();
    if (c == QLatin1Char('.')) ++count[kFullStop];
    if (c == QLatin1Char(',')) ++count[kComma];
  }
  endWord();  // the text may end in a word, or in letters spelled
  if (spelledLast) ++count[kSpelledEnd];
  return count;
}

}  // namespace

TSpeechTiming::TSpeechTiming(int wordsPerMinute)
    : wordsPerMinute_(std::clamp(wordsPerMinute, kSlowestWordsPerMinute, kFastestWordsPerMinute)) {}

TSpeechTiming::Duration TSpeechTiming::Length(const QString& text) const {
  const auto upper = std::find_if(std::begin(kFits), std::end(kFits), [this](const Fit& fit) {
    return fit.wordsPerMinute >= wordsPerMinute_;
  });
  const Fit& fast = *upper;
  const Fit& slow = upper == std::begin(kFits) ? *upper : *(upper - 1);
  // Where this rate lies between the two fits, in the time a word takes.
  const double share = &slow == &fast ? 0.0
                                      : (1.0 / slow.wordsPerMinute - 1.0 / wordsPerMinute_) /
                                            (1.0 / slow.wordsPerMinute - 1.0 / fast.wordsPerMinute);
  const std::array<int, kParts> count = Count(text);
  double milliseconds = 0;
  for (std::size_t part = 0; part < count.size(); ++part) {
    const double cost =
        slow.milliseconds[part] + share * (fast.milliseconds[part] - slow.milliseconds[part]);
    milliseconds += count[part] * cost;
  }
  return std::chrono::duration_cast<Duration>(
      std::chrono::duration<double, std::milli>(std::max(milliseconds, 0.0)));
}

TSpeechTiming::Duration TSpeechTiming::Gap() const { return 350ms; }

int TSpeechTiming::OrcaRateToWordsPerMinute(int orcaRate) {
  // Orca hands speech-dispatcher 2 * rate - 98 (-100 to 100); its espeak-ng module maps 0 to 170
  // words a minute, -100 to 80 and 100 to 449, in whole numbers as C divides.
  const int dispatcher = 2 * std::clamp(orcaRate, 0, 99) - 98;
  return dispatcher < 0 ? 170 + (170 - 80) * dispatcher / 100
                        : 170 + (449 - 170) * dispatcher / 100;
}

std::optional<int> TSpeechTiming::ListenerWordsPerMinute(std::optional<int> chosen,
                                                         const QString& orcaSettingsFolder) {
  if (chosen) return chosen;
  // No folder: no Orca has run for this user.
  if (orcaSettingsFolder.isEmpty() || !QFileInfo(orcaSettingsFolder).isDir()) return std::nullopt;
  constexpr int kOrcaDefaultRate = 50;
  QFile file(orcaSettingsFolder + QStringLiteral("/user-settings.conf"));
  if (!file.open(QIODevice::ReadOnly)) return OrcaRateToWordsPerMinute(kOrcaDefaultRate);
  const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
  // The rate of the profile Orca starts with, else of its general settings.
  const QString profile =
      settings[QStringLiteral("general")][QStringLiteral("startingProfile")][1].toString(
          QStringLiteral("default"));
  for (const QJsonValue& voices :
       {settings[QStringLiteral("profiles")][profile][QStringLiteral("voices")],
        settings[QStringLiteral("general")][QStringLiteral("voices")]}) {
    const QJsonValue rate = voices[QStringLiteral("default")][QStringLiteral("rate")];
    if (rate.isDouble()) return OrcaRateToWordsPerMinute(rate.toInt());
  }
  return OrcaRateToWordsPerMinute(kOrcaDefaultRate);
}

QString TSpeechTiming::OrcaSettingsFolder() {
#if defined(Q_OS_LINUX) && !defined(Q_OS_WASM)
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/orca");
#else
  return {};
#endif
}
