// The words for what the engine says about draws: why a typed or pasted draw is not
// added, and what is wrong with a line of a draw file. The engine gives kinds and values;
// these put them in the user's language.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace ravelo {
struct DrawRefusal;
struct LineProblem;
}  // namespace ravelo

class DrawTexts {
    Q_DECLARE_TR_FUNCTIONS(DrawTexts)

public:
    // `x` is the game's count of numbers.
    static QString refusal(const ravelo::DrawRefusal& refusal, int x);
    static QString problem(const ravelo::LineProblem& problem, int x);
};
