/*
 * Hands files to SizeEstimates up to a limit and keeps what comes back per file and options key.
 * Changes that may free or create work end in start_next, which looks for files with no answer
 * under the current key; settle and pause only stop work. Pending is never stored: guess derives
 * it from a missing answer. Results are filed under key_ as it stands when they arrive, so running
 * estimates must be cancelled before the key changes.
 */
#include "queue/estimate_queue.h"

#include <QFileInfo>

#include <algorithm>

namespace quarnel::queue {

namespace {

// Figures kept per file: enough for going back and forth between a few options, without
// growing for ever while someone scrolls through every combination.
constexpr int KEPT_PER_FILE = 16;

} // namespace

// At least 1: with 0, start_next would return at its first test and every file would stay pending.
EstimateQueue::EstimateQueue(int at_once, QObject* parent)
    : QObject(parent), at_once_(std::max(at_once, 1)) {
    connect(&estimates_, &SizeEstimates::estimated_early, this,
            [this](quint64 id, qint64 bytes) { take_early(id, bytes); });
    connect(&estimates_, &SizeEstimates::estimated, this,
            [this](quint64 id, qint64 bytes) { take(id, bytes); });
    connect(&estimates_, &SizeEstimates::unavailable, this,
            [this](quint64 id) { take(id, std::nullopt); });
}

void EstimateQueue::set_files(const QList<File>& files) {
    QHash<quint64, qint64> sizes;
    for (const File& file : files) {
        // A file keeps the size it had when first asked for: its figures were worked out on it.
        sizes.insert(file.id, input_bytes_.value(file.id, -1));
        // -1 stands for a file not seen before. A known size of 0 is kept and not read again.
        if (sizes.value(file.id) < 0) {
            sizes.insert(file.id, QFileInfo(file.path).size());
        }
    }
    // Compares the old list with the new sizes, so it has to run before files_ is replaced.
    for (const File& old : std::as_const(files_)) {
        if (!sizes.contains(old.id)) {
            estimates_.cancel(old.id);
            answers_.remove(old.id);
            early_.remove(old.id);
        }
    }
    files_ = files;
    input_bytes_ = sizes;
    start_next();
}

void EstimateQueue::settle() {
    settling_ = true;
    stop_all();
}

void EstimateQueue::set_recipe(std::shared_ptr<const Recipe> recipe, const QString& key) {
    settling_ = false;
    // The same key with a new recipe object leaves running estimates alone: their figures are
    // still right for that key.
    if (recipe == nullptr || key != key_) {
        // Whatever runs is for other options.
        stop_all();
    }
    recipe_ = std::move(recipe);
    key_ = recipe_ != nullptr ? key : QString();
    start_next();
}

// Answers and recipe stay, so guess still shows known figures while paused; the other files read
// as pending.
void EstimateQueue::pause() {
    paused_ = true;
    stop_all();
}

void EstimateQueue::stop_all() {
    estimates_.cancel_all();
    // An early figure stands only while its estimate runs on to the answer.
    early_.clear();
}

void EstimateQueue::resume() {
    paused_ = false;
    start_next();
}

SizeGuess EstimateQueue::guess(quint64 id) const {
    SizeGuess guess;
    if (!input_bytes_.contains(id)) {
        return guess;
    }
    guess.input_bytes = input_bytes_.value(id);
    // Tested before the kept answers, because key_ still names the old options and would show
    // their figure.
    if (settling_) {
        guess.state = SizeGuess::State::Pending;
        return guess;
    }
    if (recipe_ == nullptr) {
        return guess;
    }
    const QHash<QString, std::optional<qint64>> known = answers_.value(id);
    const auto it = known.constFind(key_);
    if (it == known.constEnd() && early_.contains(id)) {
        guess.state = SizeGuess::State::Known;
        guess.bytes = early_.value(id);
    } else if (it == known.constEnd()) {
        guess.state = SizeGuess::State::Pending;
    } else if (it->has_value()) {
        guess.state = SizeGuess::State::Known;
        guess.bytes = **it;
    } else {
        guess.state = SizeGuess::State::Unavailable;
    }
    return guess;
}

bool EstimateQueue::answered_for_key(quint64 id) const {
    // A failed estimate is kept as an empty value and counts as answered, so it is not tried again
    // for this key.
    const auto it = answers_.constFind(id);
    return it != answers_.constEnd() && it->contains(key_);
}

void EstimateQueue::take_early(quint64 id, qint64 bytes) {
    early_.insert(id, bytes);
    Q_EMIT answered(id);
}

void EstimateQueue::take(quint64 id, std::optional<qint64> bytes) {
    early_.remove(id);
    QHash<QString, std::optional<qint64>>& known = answers_[id];
    // A full store is emptied whole: the 17th key drops the 16 before it and is then kept alone.
    if (known.size() >= KEPT_PER_FILE) {
        known.clear();
    }
    known.insert(key_, bytes);
    // Sent once the answer is stored, so a slot that calls guess() sees it. The reference into
    // answers_ is not used after this, as a slot may change the files.
    Q_EMIT answered(id);
    start_next();
}

void EstimateQueue::start_next() {
    if (paused_ || settling_ || recipe_ == nullptr) {
        return;
    }
    for (const File& file : std::as_const(files_)) {
        if (estimates_.count() >= at_once_) {
            return;
        }
        // With a limit of 2, A answered, B running, C and D new: A and B are passed over, C
        // starts, and the limit ends the loop at D once C counts as running.
        if (!estimates_.estimating(file.id) && !answered_for_key(file.id)) {
            estimates_.estimate(file.id, file.path, recipe_);
        }
    }
}

} // namespace quarnel::queue
