# The order of the game's folders, from the ground up. A folder may include the folders before it
# in this list (and platform/), never one after it; platform/ includes no game/ or app/ header.
set(PLK_GAME_LAYERS services run camera course levels player rewards menus scene)
