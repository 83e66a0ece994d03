/*
 * Every frame the board reads the times and rewards of the challenge above it in the hierarchy,
 * and the stars from the saved preferences. It refreshes the labels and marks, turns the board to
 * the camera and shows or hides it by the player's distance. While the board is shown, the same
 * values go to PaintFace, which compares them with the last painted state and redraws the picture
 * when they differ. The picture is kept between repaints, so its material needs to be set up once.
 */
#include "progression/ChallengeDetails.h"

#include <algorithm>

#include "common/PrefsKeys.h"
#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextPainter.h"
#include "progression/Challenge.h"

namespace isles {
namespace {

const Color kBoardColour = Color::FromBytes(28, 36, 54), kRowColour = Color::FromBytes(44, 56, 82);
const Color kTitleColour = Color::white(), kTextColour = Color::FromBytes(225, 232, 245);
const Color kEarnedColour = Color::FromBytes(255, 200, 30), kOpenColour = Color::FromBytes(120, 130, 150);

// The star is a multi-byte character, so it is appended as a string and not repeated as a single
// char. Zero gives an empty string.
std::string Stars(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "★";
    return s;
}

}  // namespace

// The challenge is looked up once, among the parents. A player or camera assigned beforehand is
// kept; the tag search just fills the gaps.
void ChallengeDetails::Awake() {
    challenge_ = gameObject().GetComponentInParent<Challenge>();
    Scene& s = gameObject().scene();
    if (!TheP)
        if (GameObject* p = s.FindWithTag("Player")) TheP = &p->transform();
    if (!TheCam)
        if (GameObject* c = s.FindWithTag("MainCamera")) TheCam = &c->transform();
}

void ChallengeDetails::Update() {
    const Challenge* c = challenge_.get();
    if (!c) return;
    const int n = c->WhichChallenge;
    const bool completed = Prefs::GetInt(PrefsKeys::ChallengeCompleted(n)) != 0;
    std::array<bool, 3> earned{};
    for (int k = 0; k < 3; ++k) {
        // A star needs both the completed flag and its own entry equal to 1, so a star entry
        // without a completed challenge shows nothing.
        earned[k] = completed && Prefs::GetInt(PrefsKeys::ChallengeStar(n, k)) == 1;
        if (TimeDetails[k]) TimeDetails[k]->text = Format::G7(c->ChallengeTime[k]) + " S";
        if (PriceDetails[k]) PriceDetails[k]->text = Format::N0(static_cast<double>(c->Reward[k]));
        if (ChallengeDone[k]) ChallengeDone[k]->SetActive(earned[k]);
    }
    // The labels and marks above are refreshed even when there is no board object or the player is
    // far away.
    if (!Details) return;
    Transform& board = Details->transform();
    if (TheCam) board.LookAt(TheCam->position());
    // Without a player the distance is set to MinDist itself, and the strict comparison below then
    // hides the board.
    Dist = TheP ? Vector3::Distance(board.position(), TheP->position()) : MinDist;
    Details->SetActive(Dist < MinDist);
    if (Details->activeSelf()) PaintFace(*c, earned);
}

// Repainted only when a line or an earned star changes, never per frame.
void ChallengeDetails::PaintFace(const Challenge& c, const std::array<bool, 3>& earned) {
    std::vector<std::string> lines{c.IsCreativeChallenge ? c.NameChallenge : c.CourseName};
    // Tier 0 is the fastest time and worth the most stars, hence 3 - k: k = 0 gives three stars, k
    // = 2 gives one.
    for (int k = 0; k < 3; ++k)
        lines.push_back(Stars(3 - k) + "  " + Format::G7(c.ChallengeTime[k]) + " S  +" + Format::N0(static_cast<double>(c.Reward[k])));
    // The key holds everything that affects the lettering and its colours. With the two slower
    // tiers earned it ends in "011", so a newly earned star forces a repaint even though the lines
    // are unchanged.
    std::string key;
    for (const std::string& l : lines) key += l + '\n';
    for (bool e : earned) key += e ? '1' : '0';
    // Stored before the early return, so faceLines() and the FaceText field stay current even when
    // there is no face to paint on. The key must be built first, as the move empties the local
    // list.
    faceLines_ = std::move(lines);
    MeshRenderer* face = Face.get();
    if (!face || !face->mesh || key == painted_) return;
    painted_ = key;

    // The face is a plane: its picture spans the plane's x and its other long side.
    const Vector3 extent = face->mesh->bounds().extents * 2;
    // Extents are half sizes, so they were doubled: a face 2 m wide at 128 pixels per metre is 256
    // pixels wide. The floor of 16 keeps a tiny face from giving an empty picture.
    const int width = std::max(16, static_cast<int>(extent.x * FacePixelsPerMetre));
    const int height = std::max(16, static_cast<int>(std::max(extent.y, extent.z) * FacePixelsPerMetre));
    if (!picture_) picture_ = std::make_shared<OverlayTexture>();
    OverlayTexture& pic = *picture_;
    TextPainter::Clear(pic, width, height, kBoardColour);
    // For a height of 256 the margin is 16, the title 76 and each row (256 - 76 - 32) / 3 = 49.
    const int margin = height / 16, title = height * 3 / 10, row = (height - title - 2 * margin) / 3;
    TextPainter::Write(pic, faceLines_[0], {margin, margin, width - 2 * margin, title}, title * 11 / 20, kTitleColour,
                       TextAnchor::MiddleCenter, FontStyle::Bold);
    for (int k = 0; k < 3; ++k) {
        // Half a margin is taken off the row's height, which leaves a strip of board colour
        // between rows.
        const PixelRect r{margin, margin + title + k * row, width - 2 * margin, row - margin / 2};
        TextPainter::Fill(pic, r, kRowColour);
        const int size = row * 11 / 20;
        const PixelRect stars{r.x + margin, r.y, r.w / 3, r.h};
        // Time and reward share this rectangle, one aligned left and the other right, beside the
        // stars in the left third.
        const PixelRect rest{r.x + r.w / 3 + margin, r.y, r.w * 2 / 3 - 2 * margin, r.h};
        TextPainter::Write(pic, Stars(3 - k), stars, size, earned[k] ? kEarnedColour : kOpenColour, TextAnchor::MiddleLeft);
        TextPainter::Write(pic, Format::G7(c.ChallengeTime[k]) + " S", rest, size, kTextColour, TextAnchor::MiddleLeft);
        TextPainter::Write(pic, "+" + Format::N0(static_cast<double>(c.Reward[k])), rest, size, earned[k] ? kEarnedColour : kTextColour,
                           TextAnchor::MiddleRight);
    }
    // Later repaints change the same picture object, so this is skipped once the face shows it. A
    // new material is made rather than editing the current one, which other renderers may share.
    if (!face->sharedMaterial || face->sharedMaterial->image != picture_) {
        auto material = std::make_shared<Material>(Color::white(), ShadingModel::Unlit);
        material->name = "DetailsBoardFace";
        material->image = picture_;
        // The face is seen from its front: the picture's left edge on the viewer's left.
        material->mainTextureScale = {-1, 1};
        // The negative scale mirrors the picture and the offset of 1 brings the coordinate back
        // into range: 0.25 reads from 0.75.
        material->mainTextureOffset = {1, 0};
        face->sharedMaterial = material;
    }
}

void ChallengeDetails::DeclareFields(FieldRegistry& f) {
    f.Field("MinDist", MinDist);
    f.Field("Dist", Dist);
    f.ReadOnly("FaceText", [this] {
        std::string all;
        for (const std::string& l : faceLines_) all += (all.empty() ? "" : " | ") + l;
        return FieldValue(all);
    });
}

}  // namespace isles
