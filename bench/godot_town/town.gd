extends Spatial
# The town's walkers and sun, and the count of its frames.
#
# Each walker walks straight from where it set out (a) to its home's side (b)
# at its speed, waits 5 s, walks back, waits 5 s, and so on. The sun turns
# about its x axis at sun_speed degrees a second.
#
# From the environment: TOWN_SETTLE and TOWN_WINDOW, the seconds after which
# the frames are counted and for how long ("window: N frames in T s"); the
# run ends after TOWN_TOTAL seconds ("ran N frames (T s)"). TOWN_SHOT: a PNG
# of the frame shown at TOWN_SHOT_AT seconds.

export var walkers = []
export var sun = NodePath()
export var sun_speed = 0.0

const WAIT = 5.0

var settle = 14.0
var window = 20.0
var total = 36.0
var shot = ""
var shot_at = 3.0
var started = 0
var frames = 0
var frames_at_settle = -1
var settled_at = 0.0
var reported = false
var state = []
var sun_node = null


func _setting(name, value):
	var v = OS.get_environment(name)
	return float(v) if v != "" else value


func _ready():
	Engine.target_fps = 60
	OS.vsync_enabled = false
	settle = _setting("TOWN_SETTLE", settle)
	window = _setting("TOWN_WINDOW", window)
	total = _setting("TOWN_TOTAL", total)
	shot_at = _setting("TOWN_SHOT_AT", shot_at)
	shot = OS.get_environment("TOWN_SHOT")
	for w in walkers:
		state.append({"node": get_node(w[0]), "a": w[1], "b": w[2], "speed": w[3], "to_b": w[4], "wait": 0.0})
	if not sun.is_empty():
		sun_node = get_node(sun)
	started = OS.get_ticks_usec()


func _walk(s, delta):
	if s.wait > 0:
		s.wait -= delta
		return
	var target = s.b if s.to_b else s.a
	var n = s.node
	var d = target - n.translation
	var step = s.speed * delta
	if d.length() <= step:
		n.translation = target
		s.to_b = not s.to_b
		s.wait = WAIT
	else:
		n.translation += d.normalized() * step


func _process(delta):
	frames += 1
	for s in state:
		_walk(s, delta)
	if sun_node:
		sun_node.rotate_object_local(Vector3(1, 0, 0), deg2rad(sun_speed * delta))
	var t = (OS.get_ticks_usec() - started) / 1e6
	if shot != "" and t >= shot_at:
		var image = get_viewport().get_texture().get_data()
		image.flip_y()
		image.save_png(shot)
		print("town: screenshot ", shot)
		shot = ""
	if frames_at_settle < 0 and t >= settle:
		frames_at_settle = frames
		settled_at = t
	if not reported and frames_at_settle >= 0 and t >= settle + window:
		reported = true
		print("window: %d frames in %.3f s" % [frames - frames_at_settle, t - settled_at])
	if t >= total:
		print("ran %d frames (%.3f s)" % [frames, t])
		get_tree().quit()
