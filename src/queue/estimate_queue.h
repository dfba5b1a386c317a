#pragma once

#include "queue/recipe.h"
#include "queue/size_estimates.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The sizes of a page's files before Export, worked out a few at a time in the order of the
// list, so that a long list does not start an ffmpeg per file on a small machine. Each answer is
// kept with the options it was worked out for (named by a key): going back to options estimated
// before shows their figures at once, and an option change runs again only the files whose
// figure it made stale. An estimate's early figure shows while it goes on to its answer, which
// replaces it; a stopped estimate's early figure is not kept.

namespace quarnel::queue {

// What is known of one file's size before Export.
struct SizeGuess {
    enum class State {
        None,        // not asked for, or the options give nothing to estimate
        Pending,     // on its way, or waiting its turn
        Known,       // bytes holds it
        Unavailable, // the estimate failed: no figure is better than a wrong one
    };
    State state = State::None;
    qint64 bytes = 0;
    // The input's size when the file was asked for.
    qint64 input_bytes = 0;
};

class EstimateQueue : public QObject {
    Q_OBJECT

public:
    // `at_once`: how many estimates may run together.
    explicit EstimateQueue(int at_once = 1, QObject* parent = nullptr);

    // The files to estimate, in the order their turns come. A file that has left the list is
    // stopped and forgotten.
    struct File {
        quint64 id;
        QString path;
    };
    void set_files(const QList<File>& files);
    // The options have changed and are settling: every estimate stops at once and each file
    // reads as pending, until set_recipe.
    void settle();
    // The recipe the sizes are worked out with, and the key that names its options: the same key
    // must mean the same size. Without a recipe, nothing is estimated.
    void set_recipe(std::shared_ptr<const Recipe> recipe, const QString& key);
    const QString& key() const { return key_; }
    bool settling() const { return settling_; }
    // Stops every estimate and starts none until resume(): a conversion needs the machine.
    void pause();
    void resume();

    SizeGuess guess(quint64 id) const;
    // Estimates running now.
    int running() const { return estimates_.count(); }

Q_SIGNALS:
    // A file's figure has come (an early one, or the answer), or it has none.
    void answered(quint64 id);

private:
    void take(quint64 id, std::optional<qint64> bytes);
    void take_early(quint64 id, qint64 bytes);
    // Stops every estimate, with the early figures they told.
    void stop_all();
    // Starts the next files whose turn it is, as far as the limit allows.
    void start_next();
    bool answered_for_key(quint64 id) const;

    int at_once_;
    SizeEstimates estimates_;
    QList<File> files_;
    QHash<quint64, qint64> input_bytes_;
    // id -> key -> the figure (nothing when the file could not be estimated).
    QHash<quint64, QHash<QString, std::optional<qint64>>> answers_;
    // id -> the early figure of the estimate running for the key, until its answer.
    QHash<quint64, qint64> early_;
    std::shared_ptr<const Recipe> recipe_;
    QString key_;
    bool settling_ = false;
    bool paused_ = false;
};

} // namespace quarnel::queue
