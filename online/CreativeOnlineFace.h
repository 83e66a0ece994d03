#pragma once
/// What the account and record flows read and fill of creative mode: the active user, the online
/// map list, the publish panels, and the own maps' files and entries. CreativeManager is the one
/// implementation.
#include <string>
#include <vector>

#include "common/CreativeEditorFace.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "online/LikesString.h"
#include "online/MapStatus.h"

namespace isles {

class CreativeOnlineFace : public CreativeEditorFace {
public:
    /// The map being edited or run.
    std::string LoadedMap;
    /// The user whose maps are listed and written (the "ActiveUser" preference).
    std::string ActiveUserName;
    Ref<Text> ActiveUserText;
    /// The user id of the signed-in account; empty while signed out. Only this decides ownership.
    std::string SignedInUid;

    /// The online list, one index per listed map: map name + owner as read, map name, owner,
    /// game type, rating figures and server id (0 for maps of the database).
    std::vector<std::string> DownloadedMapNames, DownloadedMapActualNames, DownloadedMapUserNames;
    std::vector<int> TheGameTypes, TheLikes, TheDisLikes, TotalRatings, TheMapIds;

    /// The publish result panels.
    Ref<GameObject> PublishFailObj, PublishSuccessObj;
    Ref<Text> PublishFailText, PublishSuccessText;
    /// One status panel per publish slot.
    std::vector<Ref<MapStatus>> TheMapStatuses;

    /// True when a published map may be listed, run and rated: its name and owner are safe as a
    /// file name, cannot split a likes entry, and cannot collide with a persisted key.
    virtual bool AcceptsOnlineMap(const std::string& name, const std::string& owner) const = 0;
    /// Writes a published map's text as the local file of its key, whole or not at all; an own
    /// map (isOwn) whose file exists is left as it is. False when nothing was written.
    virtual bool StoreOnlineMap(const std::string& name, const std::string& owner, const std::string& text,
                                bool isOwn) = 0;
    /// Shows the recounted rating figures on the own-map entries.
    virtual void ShowOwnRatings(const RatingTotals& totals) = 0;
};

}  // namespace isles
