#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "Core/Event.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

class Game;

// The top-level flow: None -> Home -> Playing -> Win | Lose | Home -> Home.
// Each state shows and hides its menu and reports the start and end of every
// game to the hub. The fight loop and the dojo follow it through
// onStateChanged, which is raised after the new state's Enter.
class GameStateMachine : public TrelvoBehaviour {
 public:
  enum class States : int { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

  // One state's actions; the machine calls Enter and Exit.
  class State {
   public:
    virtual ~State() = default;
    virtual void Enter(Game& game) { (void)game; }
    virtual void Exit(Game& game) { (void)game; }
  };

  GameStateMachine();
  ~GameStateMachine() override;

  // One state object per value, built on construction.
  std::map<States, std::unique_ptr<State>> dic;
  Engine::Event<States> onStateChanged;

  // Exit of the current state, Enter of the new one, then onStateChanged.
  // A request for the current state is ignored unless `ignoreCurrent`.
  void SetState(States newState, bool ignoreCurrent = false);
  bool IsCurrentState(States state) const { return state == _currentStateType; }
  States currentState() const { return _currentStateType; }

  static std::string_view StateName(States state);

 private:
  // The machine starts in a None state of its own, outside dic.
  std::unique_ptr<State> _initialState;
  State* _currentState = nullptr;
  States _currentStateType = States::None;
};

}  // namespace InkDojo
