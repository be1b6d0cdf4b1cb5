// The placed creature kinds: the patrolling terrorist, the guard at its post, the boss guarding the
// hostage, and the hostage. The factory turns a kind number of a map or a saved game into one of them.
#pragma once

#include <memory>

#include "entities/ai_creature.h"
#include "util/map_format.h"

// The creature of a kind 0..7; null for any other number.
std::unique_ptr<AiCreature> CreateCreature(int32_t kind);

class Terrorist : public AiCreature {
 public:
  explicit Terrorist(int32_t kind);
  int32_t KindTag() const override { return kind_; }

 private:
  int32_t kind_;
};

class GuardTerrorist : public AiCreature {
 public:
  explicit GuardTerrorist(int32_t kind);
  int32_t KindTag() const override { return kind_; }
  bool Load(ByteReader& in) override;
  void Save(ByteWriter& out) const override;
  // Records the post when a shot from the player drives the guard from it.
  void TakeDamage(float amount, Creature* source) override;
  void DropPath() override;
  void Act() override;
  void Think() override;
  void RecordPost();

  float headingError = 0.0f;
  float postAngle = 0.0f;
  TilePos post;

 protected:
  // Notes the post when the guard leaves it; its shout carries further, it faces a noise longer, turns
  // to an explosion even while searching and stands at its post where others patrol.
  void LeavePost() override;
  float AlarmRadius() const override { return 350.0f; }
  int32_t NoiseFaceFrames() const override { return 6; }
  bool FacesExplosion() const override { return true; }
  int32_t RestingState() const override { return STATE_GUARD_POST; }

 private:
  int32_t kind_;
};

class Boss : public AiCreature {
 public:
  explicit Boss(int32_t kind);
  // Follows the weapon, so a saved boss comes back with the weapon it had.
  int32_t KindTag() const override;
  void LinkAfterLoad() override;
  void Hear(const NoiseEvent& event) override;
  void Act() override;
  void Think() override;
  void FindHostage();

  Creature* hostage = nullptr;
  float hostageAngle = 0.0f;
};

class Hostage : public AiCreature {
 public:
  Hostage();
  int32_t KindTag() const override { return KIND_HOSTAGE; }
  // A hostage never fights back and makes no death cry.
  void TakeDamage(float amount, Creature* source) override { Creature::TakeDamage(amount, source); }
  void Hear(const NoiseEvent& event) override;
  void Act() override;
  void Think() override;

  Sound* cheerSound = nullptr;
};
