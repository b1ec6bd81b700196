// PastePreview: what a paste of draws will add, before anything is written. It lists the
// draws to be added, newest first, and every pasted line that is left out with its reason;
// "确定" (only when there is something to add) accepts, "取消" writes nothing.
#pragma once

#include <QDialog>

namespace ravelo {
struct PastePlan;
}

class PastePreview : public QDialog {
    Q_OBJECT

public:
    // `fileName` is the draw file's name as shown, `x` the game's count of numbers.
    PastePreview(const ravelo::PastePlan& plan, const QString& fileName, int x,
                 QWidget* parent = nullptr);
};
