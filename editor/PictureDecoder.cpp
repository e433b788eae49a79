/*
 * Decodes embedded pictures on several threads and hands them to the image cache on the calling
 * thread. Each picture is a job that moves from waiting to decoding, decoded and cached, with
 * every move made under the mutex. Workers take jobs and leave the decoded images in them;
 * cacheDecoded later collects those images. A wanted mark lets one urgent group go ahead of the
 * rest, and a stop flag lets the destructor end the workers between two pictures.
 */
#include "editor/PictureDecoder.h"

#include "editor/EmbeddedFiles.h"

#include <algorithm>
#include <cstring>

namespace
{
// The background is not waited for, so a few threads do: a busy host keeps its other cores.
constexpr int maximumBackgroundThreads = 4;
} // namespace

PictureDecoder::PictureDecoder (const std::vector<const char*>& fileNames)
{
    jobs.reserve (fileNames.size());
    for (const auto* fileName : fileNames)
    {
        int size = 0;
        const auto* data = embedded_files::find (fileName, size);
        // A name with no data gets no job, so it cannot keep isFinished from ever returning true.
        if (data != nullptr && embedded_files::findCachedImage (data).isNull())
            jobs.push_back ({ fileName, data, size, false, Job::waiting, {} });
    }
    // Largest first, so that no big picture is left for the end while the other threads idle.
    std::stable_sort (jobs.begin(), jobs.end(), [] (const Job& a, const Job& b) { return a.size > b.size; });
}

PictureDecoder::~PictureDecoder()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        // Set before joining, or the workers would first go on through all the waiting jobs.
        stopping = true;
    }
    for (auto& thread : backgroundThreads)
        thread.join();
    cacheDecoded (false);
}

void PictureDecoder::decodeNow (const std::vector<const char*>& fileNames)
{
    int wantedCount = 0;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto& job : jobs)
        {
            // Every job's mark is written anew, which drops the marks of an earlier call.
            job.wanted =
                std::any_of (fileNames.begin(), fileNames.end(),
                             [&job] (const char* name) { return std::strcmp (name, job.fileName) == 0; });
            wantedCount += job.wanted && job.state == Job::waiting ? 1 : 0;
        }
    }

    // The calling thread works too, hence one helper less: 6 wanted pictures on 8 processors need
    // 5. With nothing to decode the count is -1 and no thread starts.
    auto helpers = startThreads (std::min (wantedCount, juce::SystemStats::getNumCpus()) - 1,
                                 [this] { decodeWaiting (true); });
    decodeWaiting (true);
    for (auto& thread : helpers)
        thread.join();

    // What the background threads had in hand when this began.
    {
        std::unique_lock<std::mutex> lock (mutex);
        jobDecoded.wait (lock,
                         [this]
                         {
                             return std::none_of (jobs.begin(), jobs.end(),
                                                  [] (const Job& job)
                                                  { return job.wanted && job.state == Job::decoding; });
                         });
    }
    cacheDecoded (true);
}

void PictureDecoder::finish()
{
    std::vector<const char*> all;
    for (const auto& job : jobs)
        all.push_back (job.fileName);
    decodeNow (all);
}

void PictureDecoder::decodeRestInBackground()
{
    // The threads stay in the list until the destructor joins them, so a second call starts no
    // more.
    if (! backgroundThreads.empty())
        return;
    int waitingCount = 0;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        waitingCount = (int) std::count_if (jobs.begin(), jobs.end(),
                                            [] (const Job& job) { return job.state == Job::waiting; });
    }
    // With 20 pictures waiting on 4 processors, the smallest of 20, 4 and 3 gives 3 threads; a
    // single processor still gets one.
    const int count = std::min (
        { waitingCount, maximumBackgroundThreads, std::max (1, juce::SystemStats::getNumCpus() - 1) });
    backgroundThreads = startThreads (count, [this] { decodeWaiting (false); });
}

bool PictureDecoder::isFinished()
{
    cacheDecoded (false);
    const std::lock_guard<std::mutex> lock (mutex);
    return std::all_of (jobs.begin(), jobs.end(), [] (const Job& job) { return job.state == Job::cached; });
}

void PictureDecoder::decodeWaiting (bool onlyWanted)
{
    for (;;)
    {
        Job* job = nullptr;
        {
            const std::lock_guard<std::mutex> lock (mutex);
            if (stopping)
                return;
            // The search and the change of state share one lock, so two threads cannot take the
            // same job.
            const auto found = std::find_if (jobs.begin(), jobs.end(),
                                             [onlyWanted] (const Job& j) {
                                                 return j.state == Job::waiting && (j.wanted || ! onlyWanted);
                                             });
            if (found == jobs.end())
                return;
            job = &*found;
            job->state = Job::decoding;
        }

        // The slow decoding runs without the lock; the pointer stays good because the job list is
        // not resized.
        auto image = juce::ImageFileFormat::loadFrom (job->data, (size_t) job->size);
        {
            const std::lock_guard<std::mutex> lock (mutex);
            job->image = std::move (image);
            // Reached even if the data gave no image, so that decodeNow does not wait for this job
            // for ever.
            job->state = Job::decoded;
        }
        jobDecoded.notify_all();
    }
}

void PictureDecoder::cacheDecoded (bool onlyWanted)
{
    // Images are moved out under the lock and cached after it is released, so that cache work does
    // not hold up the decoders.
    std::vector<std::pair<const void*, juce::Image>> decoded;
    {
        const std::lock_guard<std::mutex> lock (mutex);
        for (auto& job : jobs)
            if (job.state == Job::decoded && (job.wanted || ! onlyWanted))
            {
                decoded.emplace_back (job.data, std::move (job.image));
                job.image = {};
                job.state = Job::cached;
            }
    }
    // Another editor may have cached the same picture meanwhile: one copy is enough.
    for (const auto& [data, image] : decoded)
        if (embedded_files::findCachedImage (data).isNull())
            embedded_files::addCachedImage (data, image);
}

std::vector<std::thread> PictureDecoder::startThreads (int count, std::function<void()> work)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
    {
        try
        {
            threads.emplace_back (work);
        }
        catch (const std::system_error&)
        {
            break; // no more threads: those started, and the caller, decode the rest
        }
    }
    return threads;
}
