// Case-blind lookups of names in folders. Resources are probed for under names that are often
// missing (a ".dds" beside every texture, a skeleton beside every model), and each miss used to
// read the whole folder. A folder's listing is kept and used again while a stat of the folder
// shows the same folder, unchanged: any entry added, removed or renamed sets its modification
// time. Timestamps are coarse, so a listing is kept only when the folder's last change is
// more than a second older than the reading; a change after the reading then always shows.
#include "platform/FolderListing.h"

#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <vector>

namespace
{

struct STListing
{
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified = {};
    std::vector<std::string> names;
};

// Enough for every folder of the game's resources; beyond it the listings start again.
constexpr size_t MAX_LISTINGS = 512;
constexpr time_t SETTLED_SECONDS = 1;

std::mutex s_Lock;
std::unordered_map<std::string, STListing> s_Listings;

bool SameFolder(const STListing& listing, const struct stat& info)
{
    return listing.device == info.st_dev && listing.inode == info.st_ino &&
           listing.modified.tv_sec == info.st_mtim.tv_sec &&
           listing.modified.tv_nsec == info.st_mtim.tv_nsec;
}

std::string Lookup(const std::vector<std::string>& names, const std::string& name)
{
    const std::string* best = nullptr;
    for (const std::string& entry : names)
    {
        if (strcasecmp(entry.c_str(), name.c_str()) == 0 && (best == nullptr || *best > entry))
        {
            best = &entry;
        }
    }
    return best != nullptr ? *best : std::string();
}

bool ReadFolder(const char* folder, std::vector<std::string>* names)
{
    DIR* dir = opendir(folder);
    if (dir == nullptr)
    {
        return false;
    }
    while (dirent* entry = readdir(dir))
    {
        names->push_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

} // namespace

std::string FindInFolderIgnoringCase(const std::string& folder, const std::string& name,
                                     bool* isFolder)
{
    const char* path = folder.empty() ? "." : folder.c_str();
    struct stat before;
    const bool folderThere = stat(path, &before) == 0 && S_ISDIR(before.st_mode);
    if (isFolder != nullptr)
    {
        *isFolder = folderThere;
    }
    if (!folderThere)
    {
        return std::string();
    }
    // The working folder is named "" whichever folder it is; the stat tells them apart.
    {
        const std::lock_guard<std::mutex> lock(s_Lock);
        const auto found = s_Listings.find(folder);
        if (found != s_Listings.end() && SameFolder(found->second, before))
        {
            return Lookup(found->second.names, name);
        }
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    STListing listing;
    if (!ReadFolder(path, &listing.names))
    {
        if (isFolder != nullptr)
        {
            *isFolder = false;
        }
        return std::string();
    }
    const std::string match = Lookup(listing.names, name);
    if (before.st_mtim.tv_sec + SETTLED_SECONDS < now.tv_sec)
    {
        listing.device = before.st_dev;
        listing.inode = before.st_ino;
        listing.modified = before.st_mtim;
        const std::lock_guard<std::mutex> lock(s_Lock);
        if (s_Listings.size() >= MAX_LISTINGS)
        {
            s_Listings.clear();
        }
        s_Listings[folder] = std::move(listing);
    }
    else
    {
        const std::lock_guard<std::mutex> lock(s_Lock);
        s_Listings.erase(folder);
    }
    return match;
}
