#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Decodes a set of embedded pictures into the image cache for an editor: the ones it shows first at
// once, side by side on helper threads, and the others on background threads once it has shown.
// Only the message thread calls it (the image cache is filled there); the threads only decode.
// Pictures already in the cache are skipped, so an editor that opens again soon after starts no
// thread.
class PictureDecoder
{
public:
    explicit PictureDecoder (const std::vector<const char*>& fileNames);
    // Decodes nothing further: waits for the pictures the threads have in hand and caches every
    // picture decoded so far, so that the next editor finds them.
    ~PictureDecoder();

    // Returns when these pictures are in the cache; the calling thread decodes among the helpers
    // and waits for any the background threads have in hand.
    void decodeNow (const std::vector<const char*>& fileNames);
    // Returns when every picture is in the cache.
    void finish();

    // Starts the background threads on the pictures not decoded yet (nothing when none are left).
    void decodeRestInBackground();
    // Whether every picture is decoded; caches those that are.
    bool isFinished();

private:
    struct Job
    {
        const char* fileName;
        const void* data;
        int size;
        bool wanted; // by the decodeNow under way
        enum State
        {
            waiting,
            decoding,
            decoded,
            cached
        } state;
        juce::Image image;
    };

    // Decodes waiting jobs (only wanted ones when onlyWanted) until none is left or the decoder stops.
    void decodeWaiting (bool onlyWanted);
    // Puts the decoded jobs (only wanted ones when onlyWanted) into the image cache.
    void cacheDecoded (bool onlyWanted);
    static std::vector<std::thread> startThreads (int count, std::function<void()> work);

    std::vector<Job> jobs; // the largest first; never resized once made
    std::mutex mutex;
    std::condition_variable jobDecoded;
    bool stopping = false;
    std::vector<std::thread> backgroundThreads;

    JUCE_DECLARE_NON_COPYABLE (PictureDecoder)
};
