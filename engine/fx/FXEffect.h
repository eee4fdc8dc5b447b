/*
 * IFXEffect: everything an effect slot of the effects manager holds, an emitter or a single
 * particle. Updated and drawn on the effects thread during its pass; made on the main thread.
 */
#pragma once

class IFXEffect
{
  public:
    virtual ~IFXEffect() = default;

    // Advances the effect by dt seconds.
    virtual void Update(float dt) = 0;
    // Adds the effect's quads to the particle caches (emitters draw nothing themselves).
    virtual void Render() = 0;
    // Ends the effect early; the manager removes it at the end of the pass.
    virtual void Stop() {}
    virtual bool IsFinished() { return false; }
};
