/*
 * Builds the stage's presentation by adding seven components to its object and handing each the
 * same stage. FloorView and FloorGroupView walk the stage's lists once in their Build, so desks,
 * lines, counters and groups have to be in place before this call; one added later gets no sprite.
 */
#include "restaurant/view/floor_presentation.h"

#include "engine/core/scene_object.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/view/boxes/floor_boxes.h"
#include "restaurant/view/floor_feedback.h"
#include "restaurant/view/floor_group_view.h"
#include "restaurant/view/floor_view.h"
#include "restaurant/view/visuals/line_red_dots.h"
#include "restaurant/view/visuals/machine_dishes.h"
#include "restaurant/view/widgets/floor_widgets.h"

void AttachFloorPresentation(InGameRestaurantStage& stage) {
  engine::SceneObject& object = stage.Owner();
  object.AddComponent<FloorWidgets>().Build(stage);
  object.AddComponent<FloorView>().Build(stage);
  object.AddComponent<FloorGroupView>().Build(stage);
  object.AddComponent<FloorBoxes>().Build(stage);
  object.AddComponent<FloorFeedback>().Build(stage);
  object.AddComponent<MachineDishes>().Build(stage);
  object.AddComponent<LineRedDots>().Build(stage);
}
