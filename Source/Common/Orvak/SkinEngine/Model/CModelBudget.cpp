/*
 * Keeps the running totals of items and objects behind one mutex, along with the cuts made when a
 * total reaches its bound. Fit only answers how much room is left and reserves nothing; Add moves
 * the total, while TakeObject checks and counts in one step. A cut goes through Record into
 * m_cuts, and TakeCutMessages moves its subject to m_told, which silences that subject until
 * ForgetCuts. Once the watched log shows an error, Fit answers 0, TakeObject refuses and Record
 * drops what it is given.
 */
#include "Orvak/SkinEngine/Model/CModelBudget.h"

#include "Orvak/Core/ICommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"

#include <algorithm>

namespace Orvak::SkinEngine
{
int CModelBudget::Fit(int wanted) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    if (HasStoppedLocked())
        return 0;
    // With a bound of 16384, 16380 items held and 10 wanted, this gives 4. A total past the bound
    // gives 0, and a negative wanted is raised to 0 because std::clamp needs its upper limit not
    // below its lower one.
    return std::clamp(m_maxItems - m_items, 0, std::max(wanted, 0));
}

void CModelBudget::Add(int delta)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_items += delta;
}

int CModelBudget::GetItemCount() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_items;
}

bool CModelBudget::TakeObject()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // Refused because of the stop, an object is not counted as left out, so no message mentions
    // it.
    if (HasStoppedLocked())
        return false;
    if (m_objects >= m_maxObjects)
    {
        ++m_objectsLeftOut;
        return false;
    }
    ++m_objects;
    return true;
}

void CModelBudget::ReleaseObjects(int count)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // A negative count releases nothing, and the total stops at 0 when more is released than was
    // taken.
    m_objects = std::max(m_objects - std::max(count, 0), 0);
}

int CModelBudget::GetObjectCount() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_objects;
}

void CModelBudget::RecordCut(const char* collection, int asked, int held, const char* bound)
{
    const std::string name = collection != nullptr ? collection : "";
    RecordCut(name.c_str(), "Collection \"" + name + "\" asks for " + std::to_string(asked) + " items, beyond " +
                                bound + ": it holds " + std::to_string(held) + ".");
}

void CModelBudget::RecordCut(const std::string& message)
{
    // The text is its own subject, so the same words are told once a load while different words
    // count as another cut.
    Record(message, message);
}

void CModelBudget::RecordCut(const char* collection, const std::string& message)
{
    Record(collection != nullptr ? collection : "", message);
}

void CModelBudget::Record(const std::string& subject, const std::string& message)
{
    Core::ICommand* listener = nullptr;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (HasStoppedLocked() || m_told.count(subject) != 0)
            return;
        // A pending cut keeps its place in the order and takes the newer message; this also works
        // when the list is full, as nothing is added.
        const auto pending = std::find_if(m_cuts.begin(), m_cuts.end(),
                                          [&subject](const SCut& cut) { return cut.subject == subject; });
        if (pending != m_cuts.end())
            pending->message = message;
        else if (static_cast<int>(m_cuts.size()) >= kMaxDescribedCuts)
            ++m_undescribedCuts;
        else
            m_cuts.push_back({subject, message});
        listener = m_cutListener;
    }
    // Runs after the lock is released: the mutex is not recursive, so a listener that calls
    // TakeCutMessages from here would otherwise lock it twice on one thread.
    if (listener != nullptr)
        listener->Execute();
}

void CModelBudget::ForgetCut(const char* collection)
{
    const std::string subject = collection != nullptr ? collection : "";
    const std::lock_guard<std::mutex> lock(m_lock);
    // Leaves m_told alone: a cut already taken stays silent even when its count is asked anew.
    m_cuts.erase(std::remove_if(m_cuts.begin(), m_cuts.end(),
                                [&subject](const SCut& cut) { return cut.subject == subject; }),
                 m_cuts.end());
}

void CModelBudget::SetCutListener(Core::ICommand* listener)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_cutListener = listener;
}

std::vector<std::string> CModelBudget::TakeCutMessages()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> messages;
    for (SCut& cut : m_cuts)
    {
        m_told.insert(cut.subject);
        messages.push_back(std::move(cut.message));
    }
    m_cuts.clear();
    if (m_undescribedCuts > 0)
        messages.push_back(std::to_string(m_undescribedCuts) + " more parts of the model were cut short.");
    if (m_objectsLeftOut > 0)
        messages.push_back("A model holds at most " + std::to_string(m_maxObjects) + " objects made by its files: " +
                           std::to_string(m_objectsLeftOut) + " more were left out.");
    m_undescribedCuts = 0;
    m_objectsLeftOut = 0;
    return messages;
}

void CModelBudget::ForgetCuts()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_cuts.clear();
    m_told.clear();
    m_undescribedCuts = 0;
    m_objectsLeftOut = 0;
}

void CModelBudget::StopAtFirstErrorOf(const CoreUtilities::CMemMessageLog* log)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    m_watchedLog = log;
    // Reading starts at the log's first entry, so an error logged before the watch began stops the
    // budget too.
    m_watchedEntries = 0;
    m_stopped = false;
}

bool CModelBudget::HasStopped() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return HasStoppedLocked();
}

// The caller must hold m_lock, which guards the mutable read position and the stop flag changed
// here.
bool CModelBudget::HasStoppedLocked() const
{
    if (m_stopped || m_watchedLog == nullptr)
        return m_stopped;
    const CoreUtilities::CMemMessageLog::CEntries& entries = m_watchedLog->GetEntries();
    // Entries taken out of the log meanwhile: look at what is there now.
    if (m_watchedEntries > entries.GetCount())
        m_watchedEntries = 0;
    // Goes on from where the last call ended, and ends at the first error. The stop then holds
    // until StopAtFirstErrorOf resets it, even if the log is emptied.
    for (; m_watchedEntries < entries.GetCount() && !m_stopped; ++m_watchedEntries)
        m_stopped = entries[m_watchedEntries].kind == Core::IMessageLog::kError;
    return m_stopped;
}
} // namespace Orvak::SkinEngine
