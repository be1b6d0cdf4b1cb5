#include "entities/kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "entities/entity_sound.h"
#include "entities/player.h"
#include "level/level.h"
#include "sound/sound.h"
#include "util/field_io.h"
#include "weapons/weapon.h"

namespace {

float Angle(const Vec2& from, const Vec2& to) {
  return float(AngleTo(from, to));
}

// Turn towards the target, shoot once it is nearly in line, and creep forward all the while.
void AttackMove(AiCreature& self) {
  if (!self.target) return;
  float left = self.TurnToward(Angle(self.position, self.target->position), 7.0f);
  if (std::fabs(left) <= 20.0f && self.MayFire()) self.Fire();
  self.Advance(0.5f);
}

}  // namespace

std::unique_ptr<AiCreature> CreateCreature(int32_t kind) {
  switch (kind) {
    case KIND_TERRORIST1:
    case KIND_TERRORIST2:
      return std::make_unique<Terrorist>(kind);
    case KIND_BOSS_MG:
    case KIND_BOSS_PISTOL:
    case KIND_BOSS_KNIFE:
      return std::make_unique<Boss>(kind);
    case KIND_HOSTAGE:
      return std::make_unique<Hostage>();
    case KIND_GUARD1:
    case KIND_GUARD2:
      return std::make_unique<GuardTerrorist>(kind);
    default:
      return nullptr;
  }
}

// ---- Terrorist ----

Terrorist::Terrorist(int32_t kind) : kind_(kind) {
  SetSprite(kind == KIND_TERRORIST2 ? "gfx\\terrorist2.spr" : "gfx\\terrorist1.spr");
  SetWeapon(CreateWeaponForSlot(SLOT_MACHINE_GUN, this));
}

// ---- GuardTerrorist ----

GuardTerrorist::GuardTerrorist(int32_t kind) : kind_(kind) {
  SetSprite("gfx\\terrorist1.spr");
  SetWeapon(CreateWeaponForSlot(SLOT_MACHINE_GUN, this));
  state = STATE_GUARD_POST;
  if (kind == KIND_GUARD2) {
    SetSprite("gfx\\terrorist2.spr");
    // The second body sprite would otherwise keep the first one's frame range of the machine gun; pick
    // the weapon's range again from the sprite that is drawn, so pose and frame count match it.
    SetWeaponAnimation(std::move(weapon));
  }
}

void GuardTerrorist::RecordPost() {
  post = TileOf(position);
  postAngle = angle;
}

void GuardTerrorist::TakeDamage(float amount, Creature* source) {
  // Shot by the player at its post, the guard turns on it at once: note the post first, or it would
  // never find its way back.
  if (Alive() && state == STATE_GUARD_POST && source && source->IsPlayer()) RecordPost();
  AiCreature::TakeDamage(amount, source);
}

void GuardTerrorist::LeavePost() {
  if (state == STATE_GUARD_POST) RecordPost();
}

void GuardTerrorist::DropPath() {
  if (state == STATE_GUARD_RETURN)
    path.clear();
  else
    AiCreature::DropPath();
}

void GuardTerrorist::Think() {
  switch (state) {
    case STATE_ATTACK:
      if (target && target->Alive() && !(game->cheatFlags & CHEAT_INVISIBLE)) {
        if (CanSee(target->position))
          targetPosition = target->position;
        else
          LeavePostAndSearch(targetPosition);
      } else {
        // Lost the player: take up the post heading where it stands.
        target = nullptr;
        state = STATE_GUARD_RETURN;
      }
      break;
    case STATE_LOOK_AROUND:
    case STATE_FACE_NOISE:
      stateCounter -= 1;
      if (stateCounter <= 0) {
        FindPath(post);
        state = STATE_GUARD_RETURN;
      }
      LookForPlayer();
      break;
    case STATE_GUARD_POST:
      LookForPlayer();
      break;
    case STATE_GUARD_RETURN:
      if (path.empty() && headingError == 0.0f) state = STATE_GUARD_POST;
      LookForPlayer();
      break;
    case STATE_PATROL:
    case STATE_SEARCH:
    case STATE_IDLE:
    case STATE_SEARCH_DONE:
    case STATE_RETURN_TO_ROUTE:
      AiCreature::Think();
      return;
  }
  nextThinkTick = game->gameTicks + kThinkInterval;
}

void GuardTerrorist::Act() {
  switch (state) {
    case STATE_GUARD_POST:
      break;  // the guard stands
    case STATE_GUARD_RETURN:
      if (FollowPath()) headingError = TurnToward(postAngle, 5.0f);
      break;
    case STATE_PATROL:
    case STATE_ATTACK:
    case STATE_SEARCH:
    case STATE_IDLE:
    case STATE_SEARCH_DONE:
    case STATE_LOOK_AROUND:
    case STATE_FACE_NOISE:
    case STATE_RETURN_TO_ROUTE:
      AiCreature::Act();
      break;
  }
}

namespace {

// What a guard adds to an AI creature's record, in file order.
struct GuardRecord {
  float postAngle = 0.0f, headingError = 0.0f;
  TilePos post;
};

template <class Io, class Record>
void GuardFields(Io& io, Record& r) {
  io.F32(r.postAngle);
  io.F32(r.headingError);
  io.Pad(4);
  io.I32(r.post.y);
  io.I32(r.post.x);
}

}  // namespace

bool GuardTerrorist::Load(ByteReader& in) {
  if (!AiCreature::Load(in)) return false;
  GuardRecord r;
  FieldReader io(in);
  GuardFields(io, r);
  // Angles the turning arithmetic can digest: finite and not absurdly large.
  const float limit = 100000.0f;
  if (!in.Ok() || !std::isfinite(r.postAngle) || !std::isfinite(r.headingError) ||
      std::fabs(r.postAngle) > limit || std::fabs(r.headingError) > limit)
    return false;
  postAngle = r.postAngle;
  headingError = r.headingError;
  post = r.post;
  return true;
}

void GuardTerrorist::Save(ByteWriter& out) const {
  AiCreature::Save(out);
  const GuardRecord r{postAngle, headingError, post};
  FieldWriter io(out);
  GuardFields(io, r);
}

// ---- Boss ----

Boss::Boss(int32_t kind) {
  SetSprite("gfx\\bigboss.spr");
  int32_t slot = kind == KIND_BOSS_PISTOL  ? SLOT_PISTOL
                 : kind == KIND_BOSS_KNIFE ? SLOT_KNIFE
                                           : SLOT_MACHINE_GUN;
  SetWeapon(CreateWeaponForSlot(slot, this));
  nextThinkTick = 0;
}

int32_t Boss::KindTag() const {
  if (weaponSlot == SLOT_PISTOL) return KIND_BOSS_PISTOL;
  if (weaponSlot == SLOT_MACHINE_GUN) return KIND_BOSS_MG;
  return KIND_BOSS_KNIFE;
}

void Boss::LinkAfterLoad() {
  AiCreature::LinkAfterLoad();
  FindHostage();
}

void Boss::FindHostage() {
  hostage = nullptr;
  Level* level = game->level.get();
  if (!level) return;
  for (const auto& creature : level->creatures) {
    if ((creature->flags & HOSTAGE_FLAG) && creature->Alive()) {
      hostage = creature.get();
      hostageAngle = Angle(position, hostage->position);
      return;
    }
  }
}

void Boss::Think() {
  switch (state) {
    case STATE_PATROL:  // guarding the hostage
      FindHostage();
      if (!hostage) {
        state = STATE_IDLE;
      } else {
        target = SeePlayer();
        if (target && target->IsPlayer()) {
          target = hostage;  // the hostage pays for the player's showing up
          state = STATE_ATTACK;
          Notice(NOTICE_SEEN);
        }
      }
      break;
    case STATE_ATTACK:
      if (!hostage && !(target && CanSee(target->position))) {
        target = nullptr;
        state = STATE_IDLE;
      } else if (!target || !target->Alive()) {
        state = STATE_IDLE;
        hostage = nullptr;
        target = nullptr;
      }
      break;
    case STATE_IDLE: {  // no hostage left: fight whatever shows up
      const Creature* before = target;
      target = SeePlayer();
      if (target && !before) Notice(NOTICE_SEEN);
      break;
    }
    case STATE_SEARCH_DONE:  // about to attack
      state = STATE_ATTACK;
      break;
    case STATE_FACE_NOISE:
      target = SeePlayer();
      if (target) {
        if (hostage) target = hostage;
        state = STATE_ATTACK;
        Notice(NOTICE_SEEN);
      } else {
        stateCounter -= 1;
        if (stateCounter <= 0) state = hostage ? STATE_PATROL : STATE_IDLE;
      }
      break;
    case STATE_SEARCH:
    case STATE_LOOK_AROUND:
    case STATE_GUARD_POST:
    case STATE_GUARD_RETURN:
    case STATE_RETURN_TO_ROUTE:
      break;
  }
  nextThinkTick = game->gameTicks + kThinkInterval;
}

void Boss::Act() {
  switch (state) {
    case STATE_PATROL:
      if (hostage) TurnToward(hostageAngle, 5.0f);  // keeps an eye on the hostage, never walks
      break;
    case STATE_ATTACK:
    case STATE_IDLE:
      AttackMove(*this);
      break;
    case STATE_FACE_NOISE:
      TurnToward(wantedAngle, 5.0f);
      break;
    case STATE_SEARCH:
    case STATE_SEARCH_DONE:
    case STATE_LOOK_AROUND:
    case STATE_GUARD_POST:
    case STATE_GUARD_RETURN:
    case STATE_RETURN_TO_ROUTE:
      break;
  }
}

void Boss::Hear(const NoiseEvent& event) {
  if (!Alive() || state == STATE_ATTACK) return;
  // About to turn on the hostage: as good as seen ("!"). Only turning to a noise from rest: "?".
  const int32_t before = state;
  if (event.type == NOISE_ALARM && hostage) {
    target = hostage;
    state = STATE_SEARCH_DONE;
    if (before != STATE_SEARCH_DONE) Notice(NOTICE_SEEN);
    return;
  }
  if (event.side != SIDE_PLAYER) return;
  if (event.strength >= 200.0f && hostage) {
    target = hostage;
    state = STATE_SEARCH_DONE;
    if (before != STATE_SEARCH_DONE) Notice(NOTICE_SEEN);
    return;
  }
  if (before == STATE_PATROL || before == STATE_IDLE) Notice(NOTICE_HEARD);
  state = STATE_FACE_NOISE;
  wantedAngle = Angle(position, event.position);
  stateCounter = 6;
}

// ---- Hostage ----

Hostage::Hostage() {
  flags |= HOSTAGE_FLAG;
  nextThinkTick = 0;
  state = STATE_PATROL;
  SetSprite("gfx\\hostage1.spr");
  wantedAngle = 0.0f;
  cheerSound = FetchSound("sound\\yippie2.wav", SOUND_GROUP_EFFECTS);
}

void Hostage::Think() {
  if (state != STATE_PATROL) return;
  Level* level = game->level.get();
  Player* player = level ? level->player.get() : nullptr;
  // Whether the player lives is not asked: a hostage reached by a dying agent still follows the body.
  if (player && Distance(player->position, position) <= 32.0f) {
    state = STATE_FOLLOWING;
    target = player;
    nextThinkTick = std::numeric_limits<uint32_t>::max();  // nothing left to decide
    PlaySound(cheerSound);
  } else {
    nextThinkTick = game->gameTicks + 20;
  }
}

void Hostage::Act() {
  if (state != STATE_FOLLOWING) {
    TurnToward(wantedAngle, 5.0f);
    return;
  }
  if (!target || Distance(position, target->position) <= 32.0f) return;
  float a = Angle(position, target->position);
  if (std::fabs(AngleDiff(angle, a)) <= 10.0)
    Advance(1.5f);
  else
    TurnToward(a, 5.0f);
}

void Hostage::Hear(const NoiseEvent& event) {
  if (Alive()) wantedAngle = Angle(position, event.position);
}
