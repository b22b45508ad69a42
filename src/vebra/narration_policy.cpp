// The choice of what to say.
#include "narration_policy.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {

struct Narration {
  Q_DECLARE_TR_FUNCTIONS(Narration)
};

QString Join(const QStringList& parts) { return parts.join(QStringLiteral(". ")); }

QString Names(const std::vector<TSignalGroup>& groups) {
  QStringList names;
  for (const TSignalGroup signal : groups) names << lesson_text::SpokenSignalName(signal);
  return names.join(QStringLiteral(", "));
}

int SignalTotal(const std::vector<TSignalGroup>& groups) {
  int total = 0;
  for (const TSignalGroup signal : groups) total += lesson_text::SignalCount(signal);
  return total;
}

// A piece of news that may be said.
struct Piece {
  QString text;
  TTelling told;
  // Said whatever the time.
  bool always = false;
  // Said after a lighting, as the end of its sentence.
  QString afterLighting;
};

TTelling TellRunEnd(const TNews& news, const TLessonState& now) {
  QStringList end{lesson_text::RunStateText(rsStopped), Narration::tr("All signals off")};
  if (news.counts) end << lesson_text::CountsText(now.cpuCount, now.objectCount);
  TTelling told;
  told.text = Join(end);
  told.run = true;
  told.counts = news.counts;
  told.darkened = true;
  return told;
}

}  // namespace

TTelling ChooseWhatToSay(const TNews& news, const TLessonState& now, const TSpeechBudget& budget,
                         const TSpeechTiming& timing) {
  if (news.run == rsStopped) return TellRunEnd(news, now);

  // Each piece of news, in the order of its worth to the listener; the lightings as one choice
  // of several lengths, the latest kept where the earlier do not fit.
  std::vector<Piece> pieces;
  if (news.run) {
    Piece piece{lesson_text::RunStateText(*news.run), {}, *news.run == rsRunning, {}};
    piece.told.run = true;
    pieces.push_back(piece);
  }
  std::vector<Piece> lightings;
  for (std::size_t first = 0; first < news.lit.size(); ++first) {
    Piece piece;
    piece.told.lit.assign(news.lit.begin() + static_cast<std::ptrdiff_t>(first), news.lit.end());
    piece.text = Names(piece.told.lit);
    lightings.push_back(piece);
  }
  if (news.counts) {
    // After the acknowledge that moved a unit, the count left on the CPU side is all it takes.
    Piece piece{Narration::tr("CPU %1").arg(now.cpuCount), {}, false, {}};
    piece.afterLighting = QString::number(now.cpuCount);
    piece.told.counts = true;
    pieces.push_back(piece);
  }
  if (news.pace) {
    Piece piece{Narration::tr("%n milliseconds per step", nullptr, *news.pace), {}, false, {}};
    piece.told.pace = true;
    pieces.push_back(piece);
  }
  if (pieces.empty() && lightings.empty() && !news.darkened.empty()) {
    Piece piece;
    piece.text =
        Narration::tr("%1 off", nullptr, SignalTotal(news.darkened)).arg(Names(news.darkened));
    piece.told.darkened = true;
    pieces.push_back(piece);
  }
  // The lightings come after the run's state, before the counts.
  const auto lightingsAt = pieces.begin() + (news.run ? 1 : 0);

  QStringList said;
  bool lightingLast = false;
  TTelling told;
  auto textOf = [&](const Piece& piece) {
    if (!lightingLast || piece.afterLighting.isEmpty()) return Join(said + QStringList{piece.text});
    QStringList more = said;
    more.last() += QStringLiteral(", ") + piece.afterLighting;
    return Join(more);
  };
  auto fits = [&](const Piece& piece) {
    const auto length = budget.waiting + timing.Length(textOf(piece)) + timing.Gap();
    if (length > budget.deadline && !piece.always) return false;
    return said.isEmpty() || length <= budget.together;
  };
  auto say = [&](const Piece& piece) {
    if (lightingLast && !piece.afterLighting.isEmpty()) {
      said.last() += QStringLiteral(", ") + piece.afterLighting;
    } else {
      said << piece.text;
    }
    lightingLast = !piece.told.lit.empty();
    told.run = told.run || piece.told.run;
    told.counts = told.counts || piece.told.counts;
    told.pace = told.pace || piece.told.pace;
    told.darkened = told.darkened || piece.told.darkened;
    if (!piece.told.lit.empty()) told.lit = piece.told.lit;
  };
  for (auto it = pieces.begin(); it != lightingsAt; ++it) {
    if (fits(*it)) say(*it);
  }
  for (const Piece& lighting : lightings) {
    if (fits(lighting)) {
      say(lighting);
      break;
    }
  }
  for (auto it = lightingsAt; it != pieces.end(); ++it) {
    if (fits(*it)) say(*it);
  }
  told.text = Join(said);
  return told;
}
