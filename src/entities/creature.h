// The player and every computer-controlled figure: position, facing, health, flags, one weapon, a body
// sprite with an animation per weapon slot, movement with wall push-out, damage and death.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/sprite.h"
#include "math/geometry.h"
#include "util/byte_reader.h"
#include "util/campaign_record.h"

class Sound;
class Weapon;

enum CreatureFlags : uint32_t {
  ALIVE = 1,
  IS_PLAYER_FLAG = 4,
  ATTACK_POSE = 8,
  HOSTAGE_FLAG = 16,
  CHARGING_THROW = 32,   // the player holds fire with the grenade thrower
  SILENCER_FITTED = 64,  // mirrors the pistol's silencer
};

// The bits of BlockedSides: the sides, on screen, with a wall next to the creature.
enum BlockedSide : int32_t { BLOCKED_UP = 1, BLOCKED_LEFT = 2, BLOCKED_RIGHT = 4, BLOCKED_DOWN = 8 };
// Which side a noise comes from.
enum Side : int32_t { SIDE_NONE = 0, SIDE_PLAYER = 1, SIDE_ENEMY = 2 };

class Creature {
 public:
  Creature();
  virtual ~Creature();
  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;

  // The creature factory's kind number (-1 the player, -2 not a placed kind).
  virtual int32_t KindTag() const { return -2; }
  // Turns stored ids back into pointers after a saved game was read.
  virtual void LinkAfterLoad() {}
  // The 36-byte creature record (and what derived classes add).
  virtual bool Load(ByteReader& in);
  virtual void Save(ByteWriter& out) const;
  virtual int32_t Side() const { return SIDE_NONE; }
  virtual void TakeDamage(float amount, Creature* source);
  virtual int32_t IsPlayer() const { return 0; }
  // Draws the creature (and what it draws on the map besides its body).
  virtual void Draw(uint16_t* pixels, int pitch, int height) { DrawBody(pixels, pitch, height); }
  // The ammunition that the weapon of `slot` counts down: the player's stock of that slot, an AI
  // creature's single stock; null when the creature keeps none.
  virtual AmmoStock* AmmoFor(int32_t slot) {
    (void)slot;
    return nullptr;
  }

  bool Alive() const { return (flags & ALIVE) != 0; }
  TilePos Tile() const { return TileOf(position); }
  void Rotate(float delta);
  // One step along the facing angle; 1 when a wall stopped it.
  int32_t Advance(float distance);
  // A sideways step, to the right of the facing for positive distances.
  void Strafe(float distance);
  int32_t IsBlocked() const;
  // The sides on which a wall lies 8 pixels away (BlockedSide bits).
  int32_t BlockedSides() const;
  // Slides out of the wall that the last step went into, pixel by pixel on the blocked axes. Bounded: a
  // creature that cannot get out within a few pixels is put back where the step started.
  void PushOut(const Vec2& before);
  int32_t Contains(const Vec2& point) const;
  void FireWeapon();

  // Animation: the body sprite with one frame range per weapon slot, cut, turned and drawn.
  void SetSprite(const char* name);
  void SetWeaponAnimation(std::unique_ptr<Weapon> newWeapon);
  void RebuildAnimImage();
  void DrawBody(uint16_t* pixels, int pitch, int height);
  // Puts the frame the body shows first, turned to its facing, into the game's cache of turned frames:
  // a mission does it while it loads, for the first frame to find.
  void PrepareBody() const;

  std::string spriteName;  // the body sprite's file, for the message when it is unusable
  int32_t id = 0;
  Sound* reloadSound = nullptr;
  int32_t drawFrame = 0;
  std::unique_ptr<Sprite> animImage;
  FrameRange anim;
  int32_t animStep = 0;
  int32_t weaponSlot = -1;  // the current weapon slot; -1 none
  Sound* dieSound = nullptr;
  uint32_t flags = ALIVE;
  Sound* hurtSound = nullptr;
  std::unique_ptr<Weapon> weapon;
  float angle = 0.0f;
  // The frame of animImage last drawn, turned to the whole degree of the facing (from the game's cache of
  // turned frames), and which frame and degree it is.
  std::shared_ptr<const Sprite> turnedImage;
  int32_t turnedFrame = -1;
  int32_t turnedDegrees = -1;
  Sprite* sprite = nullptr;  // the body sprite, from the game's sprite cache
  float health = 10.0f;
  Vec2 position;
};

// The most pixels PushOut moves a creature before it gives up and puts it back.
constexpr int kMaxPushOutSteps = 32;
