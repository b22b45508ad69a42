// How long espeak-ng, the speech synthesiser screen readers use on Linux, takes to say a text:
// from its first sound to its last, as a listener hears it. Results are kept, as each call runs
// the synthesiser.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstring>
#include <optional>

namespace testing_support {

inline bool HaveEspeak() { return !QStandardPaths::findExecutable("espeak-ng").isEmpty(); }

// In seconds; nothing where espeak-ng cannot say it. `voice` is espeak-ng's ("en-us", "ru").
inline std::optional<double> EspeakLength(const QString& text, const QString& voice,
                                          int wordsPerMinute) {
  static QMap<QString, double> known;
  const QString key =
      voice + QLatin1Char('/') + QString::number(wordsPerMinute) + QLatin1Char('/') + text;
  if (auto it = known.constFind(key); it != known.constEnd()) return *it;
  QProcess espeak;
  espeak.start(QStringLiteral("espeak-ng"),
               {QStringLiteral("-v"), voice, QStringLiteral("-s"), QString::number(wordsPerMinute),
                QStringLiteral("--stdout"), text});
  if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0) return std::nullopt;
  const QByteArray wav = espeak.readAllStandardOutput();
  // A RIFF file of 16-bit mono samples; the data chunk runs to the end (espeak-ng writing to a
  // pipe cannot give its length).
  const qsizetype data = wav.indexOf("data");
  if (wav.size() < 44 || !wav.startsWith("RIFF") || data < 0) return std::nullopt;
  std::uint32_t rate = 0;
  std::memcpy(&rate, wav.constData() + 24, sizeof rate);
  const auto* samples = reinterpret_cast<const std::int16_t*>(wav.constData() + data + 8);
  const qsizetype count = (wav.size() - data - 8) / 2;
  // Sound is a 10 ms frame whose loudness (RMS) is 100 or more (-50 dBFS).
  const qsizetype frame = rate / 100;
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i + frame <= count; i += frame) {
    double energy = 0;
    for (qsizetype j = i; j < i + frame; ++j) energy += double(samples[j]) * samples[j];
    if (energy < double(frame) * 100 * 100) continue;
    if (first < 0) first = i;
    last = i + frame;
  }
  const double seconds = first < 0 ? 0.0 : double(last - first) / rate;
  known.insert(key, seconds);
  return seconds;
}

}  // namespace testing_support
